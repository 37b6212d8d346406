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

}  // namespace
