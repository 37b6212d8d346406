// Shapes, sizes, centres and scale as the simulation sees them, and collider data.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

// One row of the shape table. The target stands at the origin with this scale and rotation (in
// degrees). The probe reaches 0.1 from its centre, so a centre 0.05 outside a surface still
// touches it and one 0.15 outside does not.
struct ShapeCase {
  const char* name;
  std::function<void(Entity&)> shape;  // adds the collider under test
  Vec3 scale;
  Vec3 euler;
  Vec3 probe;  // where a kinematic sphere of radius 0.1 is put
  bool touches;
};

class ColliderShapeTest : public testing::TestWithParam<ShapeCase> {};

TEST_P(ColliderShapeTest, ProbeTouchesExactlyWhenItReachesTheSurface) {
  const ShapeCase& c = GetParam();
  TestWorld tw;
  Entity& target = tw->createEntity("Target");
  target.transform().setLocalScale(c.scale);
  target.transform().setLocalRotation(Quat::euler(c.euler));
  c.shape(target);
  target.add<Recorder>();

  Entity& probe = tw->createEntity("Probe");
  probe.transform().setLocalPosition(c.probe);
  // Two static colliders report nothing to each other, so the probe carries the body. Being
  // kinematic, it stays where it was put instead of falling.
  probe.add<RigidBody>().isKinematic = true;
  probe.add<SphereCollider>().radius = 0.1f;
  tw.step();
  EXPECT_EQ(heard(target).collisions(), c.touches ? 1 : 0);
}

void box(Entity& e, Vec3 size, Vec3 center = {}) {
  auto& b = e.add<BoxCollider>();
  b.size = size;
  b.center = center;
}
void sphere(Entity& e, float radius, Vec3 center = {}) {
  auto& s = e.add<SphereCollider>();
  s.radius = radius;
  s.center = center;
}
// The height is the whole length, round caps included: radius 0.5 and height 4 put the tips at 2
// and end the straight part at 1.5, so the CapsuleSide probe at z 1.4 meets the full radius.
void capsule(Entity& e, float radius, float height, CapsuleAxis axis) {
  auto& c = e.add<CapsuleCollider>();
  c.radius = radius;
  c.height = height;
  c.direction = axis;
}

const Vec3 kOne{1, 1, 1};

INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderShapeTest,
    testing::Values(
        ShapeCase{"BoxFaceNear",
                  [](Entity& e) {
                    // Half of 2 puts the face at x 1, and the probe reaches in to 1.05 - 0.1 =
                    // 0.95.
                    box(e, {2, 1, 1});
                  },
                  kOne,
                  {},
                  {1.05f, 0, 0},
                  true},
        ShapeCase{"BoxFaceFar",
                  [](Entity& e) {
                    // Same face at x 1, but the probe reaches only to 1.15 - 0.1 = 1.05.
                    box(e, {2, 1, 1});
                  },
                  kOne,
                  {},
                  {1.15f, 0, 0},
                  false},
        ShapeCase{"BoxScaledNear", [](Entity& e) { box(e, kOne); }, {3, 1, 1}, {}, {1.55f, 0, 0}, true},
        ShapeCase{"BoxScaledFar", [](Entity& e) { box(e, kOne); }, {3, 1, 1}, {}, {1.65f, 0, 0}, false},
        ShapeCase{"BoxTurnedAlongZ",
                  [](Entity& e) {
                    // A quarter turn about y lays the long side along z, so the box ends at z 2
                    // and the probe's centre is inside it.
                    box(e, {4, 1, 1});
                  },
                  kOne,
                  {0, 90, 0},
                  {0, 0, 1.95f},
                  true},
        ShapeCase{"BoxTurnedNotAlongX",
                  [](Entity& e) {
                    // The same turn leaves only 0.5 of the box along x. If the rotation were
                    // ignored, this probe would touch.
                    box(e, {4, 1, 1});
                  },
                  kOne,
                  {0, 90, 0},
                  {1.95f, 0, 0},
                  false},
        ShapeCase{"BoxCentreScaled",
                  [](Entity& e) {
                    // Scale multiplies the centre as well as the size: the centre goes to y 2 and
                    // the half height to 1, so the top is at 3 and the probe reaches down to 2.95.
                    box(e, kOne, {0, 1, 0});
                  },
                  {2, 2, 2},
                  {},
                  {0, 3.05f, 0},
                  true},
        ShapeCase{"SphereScaledNear", [](Entity& e) { sphere(e, 0.5f); }, {2, 2, 2}, {}, {0, 1.05f, 0}, true},
        ShapeCase{"SphereScaledFar", [](Entity& e) { sphere(e, 0.5f); }, {2, 2, 2}, {}, {0, 1.15f, 0}, false},
        ShapeCase{"SphereCentreScaled",
                  [](Entity& e) {
                    // The centre goes to y 4 and the radius to 1, so the lowest point is at 3 and
                    // the probe reaches up to 3.05. With an unscaled centre the sphere would end
                    // at 3 from below and touch too, so the next row rules out a sphere left at
                    // the origin.
                    sphere(e, 0.5f, {0, 2, 0});
                  },
                  {2, 2, 2},
                  {},
                  {0, 2.95f, 0},
                  true},
        ShapeCase{"SphereCentreScaledMissesOrigin",
                  [](Entity& e) {
                    sphere(e, 0.5f, {0, 2, 0});
                  },
                  {2, 2, 2},
                  {},
                  {0, 0, 0},
                  false},
        ShapeCase{
            "CapsuleTipNear", [](Entity& e) { capsule(e, 0.5f, 4, CapsuleAxis::Z); }, kOne, {}, {0, 0, 2.05f}, true},
        ShapeCase{
            "CapsuleTipFar", [](Entity& e) { capsule(e, 0.5f, 4, CapsuleAxis::Z); }, kOne, {}, {0, 0, 2.15f}, false},
        ShapeCase{
            "CapsuleSide", [](Entity& e) { capsule(e, 0.5f, 4, CapsuleAxis::Z); }, kOne, {}, {0.55f, 0, 1.4f}, true},
        ShapeCase{
            "CapsuleXSideFar", [](Entity& e) { capsule(e, 0.5f, 4, CapsuleAxis::X); }, kOne, {}, {0, 0, 2.05f}, false},
        ShapeCase{"CapsuleHeightScaled",
                  [](Entity& e) { capsule(e, 0.5f, 2, CapsuleAxis::Y); },
                  {1, 2, 1},
                  {},
                  {0, 2.05f, 0},
                  true}),
    [](const testing::TestParamInfo<ShapeCase>& p) { return p.param.name; });

TEST(Collider, SizeChangedAtRunTimeIsUsedFromTheNextStep) {
  TestWorld tw;
  Entity& zone = makeBox(tw.world(), "Zone", Kind::Static, true, {0, 0, 0});
  makeBox(tw.world(), "Car", Kind::Kinematic, false, {3, 0, 0});
  tw.step();
  EXPECT_TRUE(heard(zone).heard.empty());
  // The zone's half width goes from 0.5 to 3, past the car's near face at 2.5. Nothing else moves,
  // so only the new size can cause the trigger.
  zone.get<BoxCollider>()->size = {6, 1, 1};
  tw.step();
  EXPECT_EQ(heard(zone).triggers(), 1);
}

// A body's colliders are looked at for changes as its pose is taken in, not with the
// static ones: a change there must be seen as well, with the car standing still.
TEST(Collider, ABodysColliderChangedAtRunTimeIsUsedFromTheNextStep) {
  // Growing alone must give a collision, while growing and turning into a trigger in the same
  // frame must give a trigger contact and no collision. Each round has its own world, so no
  // earlier contact is counted.
  for (const bool toTrigger : {false, true}) {
    SCOPED_TRACE(toTrigger ? "grown into a trigger" : "grown");
    TestWorld tw;
    Entity& wall = makeBox(tw.world(), "Wall", Kind::Static, false, {0, 0, 0});
    Entity& car = makeBox(tw.world(), "Car", Kind::Kinematic, false, {3, 0, 0});
    tw.step();
    ASSERT_TRUE(heard(wall).heard.empty());
    // The car stays at x 3 and now spans 0 to 6, which overlaps the wall's -0.5 to 0.5.
    car.get<BoxCollider>()->size = {6, 1, 1};
    car.get<BoxCollider>()->trigger = toTrigger;
    tw.step();
    EXPECT_EQ(heard(wall).triggers(), toTrigger ? 1 : 0);
    EXPECT_EQ(heard(wall).collisions(), toTrigger ? 0 : 1);
  }
}

TEST(Collider, SceneDataNamesEveryPhysicsField) {
  TestWorld tw;
  // The locks are written in both accepted forms: a list with one entry per axis, where 0 counts
  // as false, and a single true that locks all three axes.
  tw.write("scenes/main.json", R"({"objects": [
    {"name": "Car", "components": [
      {"type": "RigidBody", "mass": 2.5, "isKinematic": true, "useGravity": false,
       "freezePosition": [false, true, 0], "freezeRotation": true},
      {"type": "BoxCollider", "size": [1, 2, 3], "center": [0, 1, 0]},
      {"type": "SphereCollider", "trigger": true, "radius": 0.25},
      {"type": "CapsuleCollider", "radius": 0.2, "height": 1.5, "direction": "z", "enabled": false}
    ]}
  ]})");
  tw.load("main");
  Entity* car = tw->find("Car");
  ASSERT_NE(car, nullptr);
  const auto& rb = *car->get<RigidBody>();
  EXPECT_FLOAT_EQ(rb.mass, 2.5f);
  EXPECT_TRUE(rb.isKinematic);
  EXPECT_FALSE(rb.useGravity);
  EXPECT_EQ(rb.freezePosition, (AxisLocks{false, true, false}));
  EXPECT_EQ(rb.freezeRotation, AxisLocks::all());
  EXPECT_EQ(car->get<BoxCollider>()->size, (Vec3{1, 2, 3}));
  EXPECT_EQ(car->get<BoxCollider>()->center, (Vec3{0, 1, 0}));
  EXPECT_TRUE(car->get<SphereCollider>()->trigger);
  EXPECT_FLOAT_EQ(car->get<SphereCollider>()->radius, 0.25f);
  EXPECT_EQ(car->get<CapsuleCollider>()->direction, CapsuleAxis::Z);
  EXPECT_FALSE(car->get<CapsuleCollider>()->enabled());

  // The disabled capsule stays out; the box is part of the body, the sphere its trigger.
  tw.step();
  PhysicsWorld* physics = PhysicsWorld::find(tw.world());
  ASSERT_NE(physics, nullptr);
  EXPECT_EQ(physics->bodyCount(), 1u);
  // Disabled colliders are not counted, so three components give two. The solid box and the
  // trigger sphere are separate simulated objects although they share one body.
  EXPECT_EQ(physics->colliderCount(), 2u);
  EXPECT_EQ(physics->simulatedObjectCount(), 2u);
}

// The two bad values sit in different components and one error string must name both, so loading
// has to carry on past the first bad field to collect the second.
TEST(Collider, BadLockOrAxisIsALoadErrorNamingTheField) {
  TestWorld tw;
  tw.write("scenes/bad.json", R"({"objects": [
    {"name": "Car", "components": [
      {"type": "RigidBody", "freezeRotation": "yes"},
      {"type": "CapsuleCollider", "direction": "w"}
    ]}
  ]})");
  std::string error;
  EXPECT_FALSE(tw->loadSceneNow("bad", &error));
  EXPECT_NE(error.find("freezeRotation"), std::string::npos) << error;
  EXPECT_NE(error.find("direction"), std::string::npos) << error;
}

}  // namespace
