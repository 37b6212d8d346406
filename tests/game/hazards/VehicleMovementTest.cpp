/*
 * Checks what a touch does to a car driven by its lane and to one driven along a path by its
 * follower. hit() passes a contact straight to VehicleMovement, so results can be read at once,
 * and stepping afterwards shows whether the car falls, drives or stands. Two guards shape the
 * outcomes: a car that has fallen ignores further hits, and after game over the player's touch
 * does nothing.
 */
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "game/core/GameManager.h"
#include "game/core/PathFollower.h"
#include "game/hazards/HazardScene.h"
#include "game/hazards/VehicleMovement.h"

using namespace hd;
using namespace hd::test;

namespace {

class VehicleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Json spline = laneCar("Spline", {0, 0, 0}, true, {{"isSplineCar", true}});
    // The path runs 80 units in x, eight seconds at speed 10, so the follower is still under way
    // whenever a test looks at it.
    spline["components"].push_back({{"type", "PathFollower"},
                                    {"onStart", true},
                                    {"speed", 10},
                                    {"pathType", 0},
                                    {"pathContainer", "@Track#PathContainer"}});
    Json extra = Json::array({{{"name", "Track"},
                               {"components", Json::array({{{"type", "PathContainer"}}})},
                               {"children", Json::array({{{"name", "A"}, {"position", vec({-40, 0, -30})}},
                                                         {{"name", "B"}, {"position", vec({40, 0, -30})}}})}},
                              spline,
                              {{"name", "Player"}, {"tag", "Player"}},
                              {{"name", "Other"}, {"tag", "Vehicle"}},
                              {{"name", "Rock"}, {"tag", "Obstacle"}}});
    writeScene(tw, "cars", laneScene(Json::array({laneCar("Car", {-10, 0, 0}, true)}), 20, extra));
    tw.load("cars");
    tw.step(2);
  }
  Entity& car() { return *tw->find("Road/Cars/Car"); }
  Entity& spline() { return *tw->find("Spline"); }
  void hit(Entity& target, const char* by) {
    Contact c;
    c.other = tw->find(by);
    target.get<VehicleMovement>()->onCollisionBegin(c);
  }
  // How far the car's own up axis has been turned away from the world's.
  static float tilt(const Entity& e) {
    // Rounding can push the dot product of two unit vectors slightly past 1, for which acos
    // returns NaN, hence the clamp.
    return std::acos(std::clamp(dot(e.transform().up(), Vec3::up()), -1.0f, 1.0f)) * kRadToDeg;
  }
  TestWorld tw;
};

TEST_F(VehicleTest, ThePlayersTouchTipsTheCarOnItsSideAndLetsThePhysicsHaveIt) {
  hit(car(), "Player");
  auto& m = *car().get<VehicleMovement>();
  EXPECT_TRUE(m.isFall);
  EXPECT_FALSE(m.enabled());
  EXPECT_NEAR(tilt(car()), 90.0f, 1e-3);
  auto& body = *car().get<RigidBody>();
  EXPECT_FALSE(body.freezePosition.any());
  EXPECT_FALSE(body.freezeRotation.any());
  EXPECT_FALSE(body.isKinematic);
  EXPECT_TRUE(body.useGravity);
  const Vec3 at = car().transform().position();
  // Half a second of free fall is well over the 0.5 units asked for, while a car still driving at
  // the lane's 20 would have moved 10 units in x.
  tw.stepSeconds(0.5);
  EXPECT_LT(car().transform().position().y, at.y - 0.5f) << "it falls";
  EXPECT_NEAR(car().transform().position().x, at.x, 0.05f) << "and no longer drives";
}

TEST_F(VehicleTest, AnotherVehicleTipsItOnceAndAFallenCarStaysAsItFell) {
  hit(car(), "Other");
  EXPECT_TRUE(car().get<VehicleMovement>()->isFall);
  EXPECT_NEAR(tilt(car()), 90.0f, 1e-3);
  // A second tip would turn the car another quarter, so the rotation is kept and compared after
  // another hit.
  const Quat fallen = car().transform().rotation();
  hit(car(), "Other");
  EXPECT_LT(angleBetween(car().transform().rotation(), fallen), 1e-3f) << "not turned again";
}

TEST_F(VehicleTest, AfterGameOverThePlayersTouchLeavesTheCarStanding) {
  GameManager::of(tw.world()).isGameOver = true;
  hit(car(), "Player");
  EXPECT_FALSE(car().get<VehicleMovement>()->isFall);
  EXPECT_LT(tilt(car()), 1e-3f);
  // The position locks are released only when a car tips, so they must still be in place here.
  EXPECT_TRUE(car().get<RigidBody>()->freezePosition.any());
}

TEST_F(VehicleTest, OtherTagsDoNothing) {
  hit(car(), "Rock");
  EXPECT_FALSE(car().get<VehicleMovement>()->isFall);
  EXPECT_TRUE(car().get<VehicleMovement>()->enabled());
}

TEST_F(VehicleTest, ASplineCarIsStoppedByThePlayerButNotByAnotherVehicle) {
  auto& follower = *spline().get<PathFollower>();
  ASSERT_TRUE(follower.tween.isPlaying());
  const float x = spline().transform().position().x;
  // 30 steps are a tenth of a second: 1 unit at the follower's 10, where the lane's 20 would give
  // 2.
  tw.step(30);
  EXPECT_NEAR(spline().transform().position().x - x, 1.0f, 0.01f) << "its follower drives it, not the lane speed";

  hit(spline(), "Other");
  EXPECT_TRUE(spline().get<VehicleMovement>()->isFall);
  EXPECT_TRUE(follower.tween.isPlaying()) << "knocked by a vehicle, the follower runs on";

  // Clears both guards by hand. The hit by "Other" has left isFall set, and with either flag set
  // the player's touch would be ignored and the follower would run on.
  GameManager::of(tw.world()).isGameOver = false;
  spline().get<VehicleMovement>()->isFall = false;
  hit(spline(), "Player");
  EXPECT_FALSE(follower.tween) << "the player's touch stops it";
}

TEST_F(VehicleTest, AFallenCarCarriedToTheEndIsRecycledButStaysDown) {
  hit(car(), "Other");
  // The end wall is reported by a direct call, as the fallen car no longer drives there. The
  // handler still works although the component is disabled.
  Contact wall;
  wall.other = tw->find("Road/EastEnd");
  car().get<VehicleMovement>()->onTriggerBegin(wall);
  EXPECT_TRUE(car().activeSelf()) << "the only car of its lane comes straight back";
  EXPECT_NEAR(car().transform().localPosition().x, -20.0f, 1e-4);
  const Vec3 at = car().transform().localPosition();
  // Keeps the car from dropping while it is watched. If it drove again at 20, it would move 4
  // units in the 0.2 s.
  car().get<RigidBody>()->useGravity = false;
  tw.stepSeconds(0.2);
  EXPECT_NEAR(car().transform().localPosition().x, at.x, 0.05f) << "it never drives again";
  EXPECT_TRUE(car().get<VehicleMovement>()->isFall);
}

}  // namespace
