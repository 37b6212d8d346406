// Which pairs report, what each side hears, and when.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

enum class Heard { Nothing, Trigger, Collision };

struct RuleCase {
  const char* name;
  Kind a;
  bool aTrigger;
  Kind b;
  bool bTrigger;
  Heard expected;
};

class ContactRuleTest : public testing::TestWithParam<RuleCase> {
 protected:
  TestWorld tw;
};

TEST_P(ContactRuleTest, OverlappingPairReportsOnceToBothSides) {
  const RuleCase& c = GetParam();
  Entity& a = makeBox(tw.world(), "A", c.a, c.aTrigger, {0, 0, 0});
  Entity& b = makeBox(tw.world(), "B", c.b, c.bTrigger, {0.5f, 0, 0});
  tw.step();

  for (Entity* side : {&a, &b}) {
    SCOPED_TRACE(side->name);
    const Recorder& r = heard(*side);
    EXPECT_EQ(r.triggers(), c.expected == Heard::Trigger ? 1 : 0);
    EXPECT_EQ(r.collisions(), c.expected == Heard::Collision ? 1 : 0);
    if (r.heard.size() != 1) continue;
    Entity& other = side == &a ? b : a;
    EXPECT_EQ(r.heard[0].other.get(), &other);
    EXPECT_EQ(r.heard[0].otherCollider.get(), other.get<BoxCollider>());
  }

  // Staying in touch reports nothing more.
  tw.step(30);
  EXPECT_EQ(heard(a).heard.size(), c.expected == Heard::Nothing ? 0u : 1u);
  EXPECT_EQ(heard(b).heard.size(), c.expected == Heard::Nothing ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ContactRuleTest,
    testing::Values(
        RuleCase{"StaticSolidStaticSolid", Kind::Static, false, Kind::Static, false, Heard::Nothing},
        RuleCase{"StaticTriggerStaticSolid", Kind::Static, true, Kind::Static, false, Heard::Nothing},
        RuleCase{"StaticTriggerStaticTrigger", Kind::Static, true, Kind::Static, true, Heard::Nothing},
        RuleCase{"KinematicSolidStaticSolid", Kind::Kinematic, false, Kind::Static, false, Heard::Collision},
        RuleCase{"KinematicSolidStaticTrigger", Kind::Kinematic, false, Kind::Static, true, Heard::Trigger},
        RuleCase{"KinematicTriggerStaticSolid", Kind::Kinematic, true, Kind::Static, false, Heard::Trigger},
        RuleCase{"KinematicTriggerStaticTrigger", Kind::Kinematic, true, Kind::Static, true, Heard::Trigger},
        RuleCase{"KinematicSolidKinematicSolid", Kind::Kinematic, false, Kind::Kinematic, false, Heard::Collision},
        RuleCase{"KinematicTriggerKinematicSolid", Kind::Kinematic, true, Kind::Kinematic, false, Heard::Trigger},
        RuleCase{"DynamicSolidStaticSolid", Kind::Dynamic, false, Kind::Static, false, Heard::Collision},
        RuleCase{"DynamicSolidKinematicSolid", Kind::Dynamic, false, Kind::Kinematic, false, Heard::Collision},
        RuleCase{"DynamicTriggerDynamicSolid", Kind::Dynamic, true, Kind::Dynamic, false, Heard::Trigger}),
    [](const testing::TestParamInfo<RuleCase>& p) { return p.param.name; });

TEST(PhysicsContacts, PairThatSeparatesAndTouchesAgainReportsAgain) {
  TestWorld tw;
  Entity& mover = makeBox(tw.world(), "Mover", Kind::Kinematic, false, {0, 0, 0});
  Entity& post = makeBox(tw.world(), "Post", Kind::Kinematic, true, {0.9f, 0, 0});
  tw.step();
  EXPECT_EQ(heard(mover).triggers(), 1);

  // Apart, and resting long enough that Bullet would have put both to sleep.
  mover.transform().setLocalPosition({-3, 0, 0});
  tw.stepSeconds(3);
  EXPECT_EQ(heard(mover).triggers(), 1);

  mover.transform().setLocalPosition({0, 0, 0});
  tw.step();
  EXPECT_EQ(heard(mover).triggers(), 2);
  EXPECT_EQ(heard(post).triggers(), 2);
}

TEST(PhysicsContacts, CarsThatDriftALittleApartAndBackReportAgain) {
  // Two cars driving side by side: close enough that the broadphase keeps the pair, far
  // enough that the narrow phase is skipped. The points of the first touch must not
  // outlive it.
  TestWorld tw;
  Entity& left = makeBox(tw.world(), "Left", Kind::Kinematic, false, {0, 0, 0});
  Entity& right = makeBox(tw.world(), "Right", Kind::Kinematic, false, {1.0f, 0, 0});
  float z = 0;
  auto drive = [&](float rightX, int frames) {
    for (int i = 0; i < frames; ++i) {
      z += 0.02f;
      left.transform().setLocalPosition({0, 0, z});
      right.transform().setLocalPosition({rightX, 0, z});
      tw.step();
    }
  };
  drive(1.0f, 1);
  EXPECT_EQ(heard(left).collisions(), 1);

  drive(1.1f, 60);
  EXPECT_EQ(heard(left).collisions(), 1);

  drive(1.0f, 1);
  EXPECT_EQ(heard(left).collisions(), 2);
  EXPECT_EQ(heard(right).collisions(), 2);
}

TEST(PhysicsContacts, BodyLandingAndRestingOnTheGroundReportsOnce) {
  // Resting contact jitters around zero distance; it must not read as new touches.
  TestWorld tw;
  Entity& ground = makeBox(tw.world(), "Ground", Kind::Static, false, {0, -0.5f, 0}, {20, 1, 20});
  for (int i = 0; i < 4; ++i) {
    Entity& crate = makeBox(tw.world(), "Crate", Kind::Dynamic, false, {i * 2.0f, 0.6f + 0.3f * i, 0});
    crate.get<RigidBody>()->useGravity = true;
    crate.transform().setLocalRotation(Quat::euler(0, 0, 10.0f * i));
  }
  tw.stepSeconds(4);
  EXPECT_EQ(heard(ground).collisions(), 4);
}

TEST(PhysicsContacts, KinematicCarDrivenIntoStaticBoxCollidesOnTheFirstTouchingFrame) {
  // The player's car: a kinematic body on the root, the collider on the model child.
  TestWorld tw;
  Entity& car = tw->createEntity("Car");
  auto& rb = car.add<RigidBody>();
  rb.isKinematic = true;
  rb.useGravity = false;
  rb.freezeRotation = AxisLocks::all();
  car.add<Recorder>();
  Entity& model = tw->createEntity("Model", &car);
  model.add<BoxCollider>().size = {1, 1, 2};
  model.add<Recorder>();
  Entity& wall = makeBox(tw.world(), "Wall", Kind::Static, false, {0, 0, 10}, {2, 2, 2});

  const float stepLength = 80.0f * tw->fixedDelta();
  int frames = 0;
  while (heard(car).heard.empty() && frames < 100) {
    car.transform().translate({0, 0, stepLength});
    tw.step();
    ++frames;
    const bool overlaps = car.transform().position().z + 1.0f > 9.0f;
    ASSERT_EQ(heard(car).collisions(), overlaps ? 1 : 0) << "at z " << car.transform().position().z;
  }
  ASSERT_EQ(heard(car).collisions(), 1);

  // The body's entity and the collider's entity both hear it; the wall hears the car's
  // root, whose tag reactions read.
  EXPECT_EQ(heard(model).collisions(), 1);
  EXPECT_EQ(heard(wall).collisions(), 1);
  EXPECT_EQ(heard(wall).heard[0].other.get(), &car);
  EXPECT_EQ(heard(wall).heard[0].otherCollider.get(), model.get<BoxCollider>());
  const HeardContact& hit = heard(car).heard[0];
  EXPECT_EQ(hit.other.get(), &wall);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);  // pointing from the wall back at the car
}

TEST(PhysicsContacts, TriggerOfAKinematicBodyFollowsItIntoWhatItReaches) {
  // A car's warning zone: a trigger child of the car's kinematic body.
  TestWorld tw;
  Entity& car = makeBox(tw.world(), "Car", Kind::Kinematic, false, {0, 0, 0});
  Entity& zone = tw->createEntity("Zone", &car);
  auto& box = zone.add<BoxCollider>();
  box.trigger = true;
  box.center = {0, 0, 3};
  zone.add<Recorder>();
  Entity& wall = makeBox(tw.world(), "Wall", Kind::Static, false, {0, 0, 10}, {2, 2, 2});

  const float stepLength = 80.0f * tw->fixedDelta();
  for (int frames = 0; heard(zone).heard.empty() && frames < 100; ++frames) {
    car.transform().translate({0, 0, stepLength});
    tw.step();
    const bool overlaps = car.transform().position().z + 3.5f > 9.0f;
    ASSERT_EQ(heard(zone).triggers(), overlaps ? 1 : 0) << "at z " << car.transform().position().z;
  }
  EXPECT_EQ(heard(zone).triggers(), 1);
  EXPECT_EQ(heard(wall).triggers(), 1);
  EXPECT_EQ(heard(car).collisions(), 0) << "the car itself is still short of the wall";
}

TEST(PhysicsContacts, DisabledComponentsHearContactsButDisabledCollidersAndInactiveObjectsDoNot) {
  TestWorld tw;
  Entity& mover = makeBox(tw.world(), "Mover", Kind::Kinematic, false, {0, 0, 0});
  heard(mover).setEnabled(false);
  Entity& gate = makeBox(tw.world(), "Gate", Kind::Static, true, {0, 0, 0});
  gate.get<BoxCollider>()->setEnabled(false);
  Entity& sign = makeBox(tw.world(), "Sign", Kind::Static, true, {0, 0, 0});
  sign.setActive(false);
  Entity& coin = makeBox(tw.world(), "Coin", Kind::Static, true, {0, 0, 0});
  tw.step(5);
  EXPECT_EQ(heard(mover).triggers(), 1);  // the coin only
  EXPECT_EQ(heard(mover).heard[0].other.get(), &coin);
  EXPECT_TRUE(heard(gate).heard.empty());

  // Switched on while overlapping: reported on the next step.
  gate.get<BoxCollider>()->setEnabled(true);
  sign.setActive(true);
  tw.step();
  EXPECT_EQ(heard(mover).triggers(), 3);
  EXPECT_EQ(heard(gate).triggers(), 1);
  EXPECT_EQ(heard(sign).triggers(), 1);
}

TEST(PhysicsContacts, ColliderDisabledByAnEarlierContactOfTheStepGetsNoFurtherContacts) {
  // A car whose two colliders reach a coin in the same step: the first contact takes
  // the coin's collider away, so the coin counts once.
  TestWorld tw;
  Entity& car = makeBox(tw.world(), "Car", Kind::Kinematic, false, {0, 0, 0});
  car.add<SphereCollider>().trigger = true;
  Entity& coin = makeBox(tw.world(), "Coin", Kind::Static, true, {0.5f, 0, 0});
  int pickups = 0;
  heard(car).react = [&](Contact& c) {
    ++pickups;
    if (auto* col = c.other->get<BoxCollider>()) col->setEnabled(false);
  };
  tw.step(3);
  EXPECT_EQ(pickups, 1);
  EXPECT_EQ(heard(coin).triggers(), 1);
}

TEST(PhysicsContacts, HooksMayRecycleTheObjectThatTouched) {
  // A lane car reaching the end wall switches itself off and is placed back at the
  // start within the same contact; it must not report anything stale afterwards, and
  // reports the wall again when it gets back there.
  TestWorld tw;
  Entity& car = makeBox(tw.world(), "Car", Kind::Kinematic, true, {0, 0, 0});
  Entity& wall = makeBox(tw.world(), "Wall", Kind::Static, true, {0.5f, 0, 0});
  makeBox(tw.world(), "Cone", Kind::Static, false, {-0.5f, 0, 0});
  heard(car).react = [&](Contact& c) {
    if (c.other != &wall) return;
    car.setActive(false);
    car.transform().setLocalPosition({-20, 0, 0});
    car.setActive(true);
  };
  tw.step();
  // The wall came first (lower id); the cone contact of the same step was dropped.
  ASSERT_EQ(heard(car).heard.size(), 1u);
  EXPECT_EQ(heard(wall).triggers(), 1);
  tw.step(3);
  EXPECT_EQ(heard(car).heard.size(), 1u);

  car.transform().setLocalPosition({0, 0, 0});
  tw.step();
  EXPECT_EQ(heard(wall).triggers(), 2);
}

// Bullet's copy of a kinematic body's pose and speed is brought up to date only where it
// is read: two cars driving into each other must still meet where they are, each hearing
// the other's speed relative to its own.
TEST(PhysicsContacts, KinematicCarsMeetWhereTheyAreAndHearTheirClosingSpeed) {
  TestWorld tw;
  Entity& a = makeBox(tw.world(), "A", Kind::Kinematic, false, {-2, 0, 0});
  Entity& b = makeBox(tw.world(), "B", Kind::Kinematic, false, {2, 0, 0});
  for (int i = 0; i < 600 && heard(a).heard.empty(); ++i) {
    a.transform().translate({3.0f * tw->fixedDelta(), 0, 0});
    b.transform().translate({-2.0f * tw->fixedDelta(), 0, 0});
    tw.step();
  }
  ASSERT_EQ(heard(a).collisions(), 1);
  ASSERT_EQ(heard(b).collisions(), 1);
  // Faces meet at 0.3 after 0.6 s; the step that finds it may be a little past.
  EXPECT_NEAR(heard(a).heard[0].point.x, 0.3f, 0.05f);
  EXPECT_NEAR(heard(a).heard[0].relativeVelocity.x, -5.0f, 1e-3f);
  EXPECT_NEAR(heard(b).heard[0].relativeVelocity.x, 5.0f, 1e-3f);
  EXPECT_NEAR(heard(a).heard[0].normal.x, -1.0f, 1e-3f);
}

}  // namespace
