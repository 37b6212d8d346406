// The simulation in the frame: when it steps and what it keeps.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

TEST(PhysicsWorld, NothingMovesOrTouchesWhileTheTimeScaleIsZero) {
  TestWorld tw;
  Entity& ball = tw->createEntity("Ball");
  ball.transform().setLocalPosition({0, 5, 0});
  ball.add<RigidBody>();
  ball.add<SphereCollider>();
  Entity& car = makeBox(tw.world(), "Car", Kind::Kinematic, false, {0, 0, 0});
  makeBox(tw.world(), "Cone", Kind::Static, false, {0.5f, 0, 0});

  tw->time().setScale(0);
  tw.step(30);
  EXPECT_FLOAT_EQ(ball.transform().position().y, 5.0f);
  EXPECT_TRUE(heard(car).heard.empty());

  tw->time().setScale(1);
  tw.step();
  EXPECT_LT(ball.transform().position().y, 5.0f);
  EXPECT_EQ(heard(car).collisions(), 1);
}

TEST(PhysicsWorld, AttachesItselfOnceOnFirstUse) {
  TestWorld tw;
  EXPECT_EQ(PhysicsWorld::find(tw.world()), nullptr);
  makeBox(tw.world(), "A", Kind::Static, false, {0, 0, 0});
  makeBox(tw.world(), "B", Kind::Kinematic, false, {0, 0, 0});
  PhysicsWorld* physics = PhysicsWorld::find(tw.world());
  ASSERT_NE(physics, nullptr);
  EXPECT_EQ(&PhysicsWorld::of(tw.world()), physics);
  EXPECT_EQ(physics->colliderCount(), 2u);
  EXPECT_EQ(physics->bodyCount(), 1u);
}

TEST(PhysicsWorld, DestroyedAndReloadedObjectsLeaveNothingBehind) {
  TestWorld tw;
  tw.write("scenes/level.json", R"({"objects": [
    {"name": "Road", "components": [{"type": "BoxCollider", "size": [10, 1, 100]}]},
    {"name": "Coin", "components": [{"type": "SphereCollider", "trigger": true}]},
    {"name": "Lane", "children": [
      {"name": "Car", "components": [{"type": "RigidBody", "isKinematic": true}],
       "children": [{"name": "Body", "components": [{"type": "BoxCollider"}, {"type": "SphereCollider", "trigger": true}]}]}
    ]}
  ]})");
  tw.load("level");
  // Kept across loads: it must stay simulated while the rest is rebuilt.
  Entity& kept = makeBox(tw.world(), "Kept", Kind::Kinematic, false, {50, 0, 0});
  tw->keepAcrossLoads(kept);
  tw.step();
  PhysicsWorld& physics = PhysicsWorld::of(tw.world());
  // Road, Coin, the car's trigger, the car's body, the kept box's body.
  EXPECT_EQ(physics.simulatedObjectCount(), 5u);

  tw->destroy(*tw->find("Lane"));
  tw.step();
  EXPECT_EQ(physics.simulatedObjectCount(), 3u);
  EXPECT_EQ(physics.bodyCount(), 1u);

  for (int i = 0; i < 3; ++i) {
    tw.load("level");
    tw.step();
  }
  EXPECT_EQ(physics.simulatedObjectCount(), 5u);
  EXPECT_EQ(physics.colliderCount(), 5u);
  EXPECT_EQ(physics.bodyCount(), 2u);
}

// A retry takes a level's static colliders out and builds the same ones again where they
// were; whatever Bullet keeps of them in between, the new attempt must touch as the first
// did, and nothing of the old level may be left once the new one has stepped.
struct RebuiltLevelCase {
  const char* name;
  bool carKept;      // a body that stays through the rebuild, already overlapping
  Vec3 levelOffset;  // where the rebuilt statics stand against the first ones
};

class RebuiltLevelTest : public testing::TestWithParam<RebuiltLevelCase> {};

TEST_P(RebuiltLevelTest, TouchesAsTheFirstBuildDidAndKeepsNothingOfIt) {
  const RebuiltLevelCase& p = GetParam();
  TestWorld tw;
  auto buildLevel = [&](Vec3 at) {
    makeBox(tw.world(), "Road", Kind::Static, false, at + Vec3{0, 0, 0}, {10, 1, 10});
    makeBox(tw.world(), "Coin", Kind::Static, true, at + Vec3{0, 0.5f, 0});
  };
  Entity* car = &makeBox(tw.world(), "Car", Kind::Kinematic, false, {0, 0.5f, 0});
  buildLevel({0, 0, 0});
  tw.step();
  ASSERT_EQ(heard(*car).collisions(), 1);
  ASSERT_EQ(heard(*car).triggers(), 1);

  PhysicsWorld& physics = PhysicsWorld::of(tw.world());
  for (int round = 0; round < 2; ++round) {
    tw->destroy(*tw->find("Road"));
    tw->destroy(*tw->find("Coin"));
    if (!p.carKept) tw->destroy(*car);
    tw.step();
    if (!p.carKept) car = &makeBox(tw.world(), "Car", Kind::Kinematic, false, {0, 0.5f, 0});
    buildLevel(p.levelOffset);
    heard(*car).heard.clear();
    tw.step();
    const bool reaches = p.levelOffset == Vec3{0, 0, 0};
    EXPECT_EQ(heard(*car).collisions(), reaches ? 1 : 0) << "round " << round;
    EXPECT_EQ(heard(*car).triggers(), reaches ? 1 : 0) << "round " << round;
    EXPECT_EQ(physics.simulatedObjectCount(), 3u);
    EXPECT_EQ(physics.colliderCount(), 3u);
  }
}

INSTANTIATE_TEST_SUITE_P(PhysicsWorld, RebuiltLevelTest,
                         testing::Values(RebuiltLevelCase{"SamePlace", false, {0, 0, 0}},
                                         RebuiltLevelCase{"SamePlaceUnderAKeptBody", true, {0, 0, 0}},
                                         RebuiltLevelCase{"ElsewhereAsTheNextLevel", false, {40, 0, 0}}),
                         [](const testing::TestParamInfo<RebuiltLevelCase>& p) { return p.param.name; });

TEST(PhysicsWorld, ComponentsRemovedAtRunTimeLeaveTheSimulation) {
  TestWorld tw;
  Entity& car = makeBox(tw.world(), "Car", Kind::Kinematic, false, {0, 0, 0});
  Entity& model = tw->createEntity("Model", &car);
  model.add<BoxCollider>().center = {0, 1, 0};
  tw.step();
  PhysicsWorld& physics = PhysicsWorld::of(tw.world());
  EXPECT_EQ(physics.simulatedObjectCount(), 1u);  // both boxes in the car's body

  // Without its body the car's colliders are static ones from the next step on (a
  // destroy completes at the end of the frame).
  tw->destroy(*car.get<RigidBody>());
  tw.step(2);
  EXPECT_EQ(physics.bodyCount(), 0u);
  EXPECT_EQ(physics.simulatedObjectCount(), 2u);

  tw->destroy(*model.get<BoxCollider>());
  tw.step();
  EXPECT_EQ(physics.colliderCount(), 1u);
  EXPECT_EQ(physics.simulatedObjectCount(), 1u);
}

TEST(PhysicsWorld, CollidersJoinTheNearestBodyAboveThemAsBodiesComeAndGo) {
  // A collider is its own object while static and a part of its body's once it has one;
  // bodies coming and going elsewhere must not change which body that is.
  TestWorld tw;
  Entity& car = tw->createEntity("Car");
  Entity& model = tw->createEntity("Model", &car);
  model.add<BoxCollider>();
  Entity& mirror = tw->createEntity("Mirror", &model);
  mirror.add<BoxCollider>().center = {2, 0, 0};
  Entity& other = makeBox(tw.world(), "Other", Kind::Kinematic, false, {50, 0, 0});
  Entity& loose = makeBox(tw.world(), "Loose", Kind::Static, false, {-50, 0, 0});
  PhysicsWorld& physics = PhysicsWorld::of(tw.world());
  tw.step();
  EXPECT_EQ(physics.simulatedObjectCount(), 4u);  // two static boxes of the car, Other, Loose

  auto& rb = car.add<RigidBody>();
  rb.isKinematic = true;
  tw.step();
  EXPECT_EQ(physics.simulatedObjectCount(), 3u) << "the car's boxes in its body";

  // Another body leaving and coming back says nothing about the car's.
  other.get<RigidBody>()->setEnabled(false);
  tw.step();
  other.get<RigidBody>()->setEnabled(true);
  tw.step();
  EXPECT_EQ(physics.simulatedObjectCount(), 3u);

  // A nearer body takes the mirror from the car's.
  mirror.add<RigidBody>().isKinematic = true;
  tw.step();
  EXPECT_EQ(physics.simulatedObjectCount(), 4u);
  mirror.get<RigidBody>()->setEnabled(false);
  tw.step();
  EXPECT_EQ(physics.simulatedObjectCount(), 3u) << "the mirror back in the car's body";

  // Moved under another body, a box joins that one; the car without a body leaves its
  // last box static.
  loose.setParent(&other);
  tw.step();
  EXPECT_EQ(physics.simulatedObjectCount(), 2u);
  rb.setEnabled(false);
  tw.step();
  EXPECT_EQ(physics.simulatedObjectCount(), 3u);
  EXPECT_EQ(physics.bodyCount(), 1u);
}

}  // namespace
