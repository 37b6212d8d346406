// Kinematic and dynamic bodies, locks, gravity and the hand-over from one to the other.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

constexpr float kGravity = 9.81f;

Entity& makeGround(World& world) {
  Entity& ground = world.createEntity("Ground");
  ground.transform().setLocalPosition({-5, -0.5f, 0});  // top at y 0, edge at x 0
  ground.add<BoxCollider>().size = {10, 1, 10};
  return ground;
}

// A car standing on the ground with most of its length past the edge, held by being
// kinematic, as the player's car is before a crash.
Entity& makeCarOverEdge(World& world) {
  Entity& car = world.createEntity("Car");
  car.transform().setLocalPosition({0.8f, 0.5f, 0});
  auto& rb = car.add<RigidBody>();
  rb.isKinematic = true;
  rb.useGravity = false;
  rb.freezeRotation = AxisLocks::all();
  car.add<BoxCollider>().size = {2, 1, 1};
  return car;
}

struct ReleaseCase {
  const char* name;
  AxisLocks position;
  AxisLocks rotation;
  float minY, maxY;  // where the car is after 1.5 s
  bool tumbles;
};

class CrashReleaseTest : public testing::TestWithParam<ReleaseCase> {};

TEST_P(CrashReleaseTest, GravityAndReleasedLocksLetTheBodyFallAndTumble) {
  const ReleaseCase& c = GetParam();
  TestWorld tw;
  makeGround(tw.world());
  Entity& car = makeCarOverEdge(tw.world());
  tw.stepSeconds(0.5);
  EXPECT_FLOAT_EQ(car.transform().position().y, 0.5f);  // kinematic: nothing moves it

  // The crash reaction's order: gravity, not kinematic, locks, then a roll by code.
  auto& rb = *car.get<RigidBody>();
  rb.useGravity = true;
  rb.isKinematic = false;
  rb.freezePosition = c.position;
  rb.freezeRotation = c.rotation;
  car.transform().rotate({0, 0, -10});
  tw.step();
  // The roll set by code is where the simulation starts from.
  EXPECT_NEAR(car.transform().eulerAngles().z, 350.0f, 1.0f);

  tw.stepSeconds(1.5);
  const Vec3 at = car.transform().position();
  const float turned = angleBetween(car.transform().rotation(), Quat::euler(0, 0, -10));
  EXPECT_GT(at.y, c.minY);
  EXPECT_LT(at.y, c.maxY);
  if (c.tumbles)
    EXPECT_GT(turned, 30.0f);
  else
    EXPECT_LT(turned, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Locks, CrashReleaseTest,
                         testing::Values(
                             // Tips over the edge and drops.
                             ReleaseCase{"AllReleased", {}, {}, -1e9f, -2.0f, true},
                             // Cannot tip, so the end still on the ledge holds it there.
                             ReleaseCase{"RotationFrozen", {}, AxisLocks::all(), 0.0f, 0.6f, false},
                             ReleaseCase{
                                 "HeightLocked", {false, true, false}, AxisLocks::all(), 0.499f, 0.501f, false}),
                         [](const testing::TestParamInfo<ReleaseCase>& p) { return p.param.name; });

TEST(RigidBody, DynamicBodyFallsUnderGravityAndCodeCanPlaceIt) {
  TestWorld tw;
  Entity& ball = tw->createEntity("Ball");
  ball.transform().setLocalPosition({0, 10, 0});
  auto& rb = ball.add<RigidBody>();
  ball.add<SphereCollider>();
  tw.stepSeconds(0.5);
  EXPECT_NEAR(ball.transform().position().y, 10 - 0.5f * kGravity * 0.25f, 0.05f);
  EXPECT_NEAR(rb.velocity().y, -kGravity * 0.5f, 0.05f);

  // Placed by code: it carries on from there with the speed it had.
  ball.transform().setPosition({5, 20, 0});
  tw.step();
  EXPECT_NEAR(ball.transform().position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(ball.transform().position().y, 20.0f + rb.velocity().y * tw->fixedDelta(), 0.01f);
}

TEST(RigidBody, LockedDynamicBodyStaysWhereCodeMovesIt) {
  // Lane cars: dynamic with every axis locked, driven by their own code.
  TestWorld tw;
  Entity& car = tw->createEntity("Car");
  auto& rb = car.add<RigidBody>();
  rb.freezePosition = AxisLocks::all();
  rb.freezeRotation = AxisLocks::all();
  car.add<BoxCollider>();
  for (int i = 1; i <= 300; ++i) {
    car.transform().translate({0, 0, 0.1f});
    tw.step();
  }
  EXPECT_NEAR(car.transform().position().z, 30.0f, 1e-3f);
  EXPECT_NEAR(car.transform().position().y, 0.0f, 1e-5f);

  // A knock-over releases the locks: from then on gravity has it.
  rb.freezePosition = AxisLocks::none();
  rb.freezeRotation = AxisLocks::none();
  tw.stepSeconds(0.5);
  EXPECT_LT(car.transform().position().y, -1.0f);
}

TEST(RigidBody, SleepHoldsADynamicBodyUntilWokenUp) {
  TestWorld tw;
  Entity& crate = tw->createEntity("Crate");
  auto& rb = crate.add<RigidBody>();
  crate.add<BoxCollider>();
  tw.stepSeconds(0.2);
  rb.sleep();
  const float y = crate.transform().position().y;
  tw.stepSeconds(0.5);
  EXPECT_TRUE(rb.isSleeping());
  EXPECT_FLOAT_EQ(crate.transform().position().y, y);
  EXPECT_EQ(rb.velocity(), Vec3{});

  rb.wakeUp();
  tw.stepSeconds(0.2);
  EXPECT_FALSE(rb.isSleeping());
  EXPECT_LT(crate.transform().position().y, y - 0.1f);
}

TEST(RigidBody, VelocitySetBeforeItTurnsDynamicIsWhereItStarts) {
  TestWorld tw;
  Entity& e = tw->createEntity("Thrown");
  auto& rb = e.add<RigidBody>();
  rb.isKinematic = true;
  e.add<BoxCollider>();
  tw.step();
  rb.isKinematic = false;
  rb.useGravity = false;
  rb.setVelocity({3, 0, 0});
  tw.stepSeconds(1.0);
  EXPECT_NEAR(e.transform().position().x, 3.0f, 0.02f);
  EXPECT_NEAR(rb.velocity().x, 3.0f, 1e-3f);
}

TEST(RigidBody, KinematicBodyPushesDynamicOnesAndReportsItsSpeed) {
  TestWorld tw;
  Entity& pusher = makeBox(tw.world(), "Pusher", Kind::Kinematic, false, {0, 0, 0});
  Entity& crate = makeBox(tw.world(), "Crate", Kind::Dynamic, false, {1.2f, 0, 0});
  for (int i = 0; i < 150; ++i) {
    pusher.transform().translate({2.0f * tw->fixedDelta(), 0, 0});
    tw.step();
  }
  EXPECT_NEAR(pusher.get<RigidBody>()->velocity().x, 2.0f, 1e-3f);
  EXPECT_GT(crate.transform().position().x, pusher.transform().position().x + 0.9f);
}

}  // namespace
