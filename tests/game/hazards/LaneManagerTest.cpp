/*
 * Runs lanes of pooled cars in a real scene and checks how LaneManager and VehicleMovement hand
 * cars to each other. The lane collects its cars and gives them its speed on the first frame; a
 * car reaching the end switches off and the lane brings in the first idle one from the pool, which
 * may be the same car. Tests shape the scene as JSON, and load() then runs one frame, so anything
 * the first frame reads, such as queued random numbers, must be in place before it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Random.h"
#include "engine/render/MeshView.h"
#include "game/core/GameManager.h"
#include "game/core/PathFollower.h"
#include "game/hazards/HazardScene.h"
#include "game/hazards/LaneManager.h"
#include "game/hazards/RightCar.h"
#include "game/hazards/VehicleMovement.h"

using namespace hd;
using namespace hd::test;

namespace {

class LaneTest : public ::testing::Test {
 protected:
  void load(const Json& objects) {
    writeMaterials(tw);
    writeScene(tw, "lane", objects);
    tw.load("lane");
    tw.step();
  }
  Entity& car(const std::string& name) { return *tw->find("Road/Cars/" + name); }
  VehicleMovement& movement(const std::string& name) { return *car(name).get<VehicleMovement>(); }
  LaneManager& lane() { return *tw->find("Road")->get<LaneManager>(); }
  // Steps until `done` holds (at most two seconds); true when it did.
  bool stepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 600; ++i) {
      if (done()) return true;
      tw.step();
    }
    // Asked once more, so that a condition met by the very last step still counts.
    return done();
  }
  // Compares the whole local rotation with a pure yaw, in degrees, so a car that is pitched or
  // rolled shows an error even when its heading is right.
  static float yawError(const Entity& e, float yaw) {
    return angleBetween(e.transform().localRotation(), Quat::euler(0, yaw, 0));
  }

  TestWorld tw;
};

TEST_F(LaneTest, FirstFramePoolsEveryCarChildInOrderAndGivesItTheLaneSpeed) {
  // The cars carry speeds of 3 and 99 that the lane's 12 must replace, also on B, which is
  // inactive. "Sign" has no VehicleMovement and sits between A and B to show that skipping a child
  // does not disturb the order.
  Json cars = Json::array({laneCar("A", {-10, 0, -2}, true, {{"Speed", 3}}),
                           {{"name", "Sign"}},
                           laneCar("B", {0, 0, 2}, false, {{"Speed", 99}}, false),
                           laneCar("C", {10, 0, -2}, true)});
  load(laneScene(cars, 12));
  const auto& pool = lane().CarPoolObjects;
  ASSERT_EQ(pool.size(), 3u) << "children without a VehicleMovement are skipped, inactive ones count";
  EXPECT_EQ(pool[0].get(), &car("A"));
  EXPECT_EQ(pool[1].get(), &car("B"));
  EXPECT_EQ(pool[2].get(), &car("C"));
  for (const char* name : {"A", "B", "C"}) EXPECT_FLOAT_EQ(movement(name).Speed, 12.0f) << name;
  // The pool hands out its first inactive car. A and C are driving, so that is B, and once B is
  // active too the answer is null.
  EXPECT_EQ(lane().GetPooledCar(), &car("B"));
  car("B").setActive(true);
  EXPECT_EQ(lane().GetPooledCar(), nullptr) << "every pooled car is out";
}

TEST_F(LaneTest, TwoLanesDriveTheirCarsAtTheirOwnSpeedWhateverTheCarsSaid) {
  Json objects = laneScene(Json::array({laneCar("A", {-10, 0, -2}, true, {{"Speed", 50}})}), 6);
  // The copy still refers to the first road, so its "cars" reference has to be pointed at its own
  // container; otherwise both lanes would pool the same cars and set their speeds.
  Json second = objects[0];
  second["name"] = "Road2";
  second["position"] = vec({0, 0, 20});
  second["components"][0]["cars"] = "@Road2/Cars";
  second["components"][0]["LaneSpeed"] = 15;
  second["children"][0]["children"] = Json::array({laneCar("B", {-10, 0, -2}, true, {{"Speed", 1}})});
  objects.push_back(second);
  load(objects);
  // Positions are taken after load() because its first frame may already have moved the cars. From
  // there half a second gives 6 * 0.5 = 3 and 15 * 0.5 = 7.5 units, while the cars' own speeds of
  // 50 and 1 would give 25 and 0.5.
  const float a = car("A").transform().position().x;
  const float b = tw->find("Road2/Cars/B")->transform().position().x;
  tw.stepSeconds(0.5);
  EXPECT_NEAR(car("A").transform().position().x - a, 3.0f, 1e-3);
  EXPECT_NEAR(tw->find("Road2/Cars/B")->transform().position().x - b, 7.5f, 1e-3);
}

// One way of reaching the end: the arriving car's isLeftCar flag and its local position, close to
// the end it drives towards. The z of that position is the lane line its replacement has to keep.
struct ArrivalCase {
  bool arrivingLeft;
  Vec3 arrivingAt;
};

class LaneArrival : public LaneTest, public ::testing::WithParamInterface<ArrivalCase> {};

// The replacement comes in at the start and heading of the side the arriving car came
// from; its own flag is left alone and decides only where its own replacement goes.
TEST_P(LaneArrival, ReplacementTakesTheArrivingCarsSideAndLaneLine) {
  const ArrivalCase c = GetParam();
  // Idle gets the opposite flag to the arriving car, so the test can tell whose flag was used. It
  // also comes first in the pool, which matters in the second half: once it has switched itself
  // off, it is found before Arriving.
  Json cars = Json::array({laneCar("Idle", {0, 0, 0}, !c.arrivingLeft, Json::object(), false),
                           laneCar("Arriving", c.arrivingAt, c.arrivingLeft)});
  load(laneScene(cars));
  Entity& idle = car("Idle");
  ASSERT_TRUE(stepUntil([&] { return idle.activeSelf(); }));
  EXPECT_FALSE(car("Arriving").activeSelf());
  // The two start points differ in x and in height, 0.5 on the left and 0.25 on the right, while z
  // comes from the arriving car. A left car arriving at z = -2 therefore brings Idle in at (-20,
  // 0.5, -2).
  const Vec3 start = c.arrivingLeft ? Vec3{-20, 0.5f, c.arrivingAt.z} : Vec3{20, 0.25f, c.arrivingAt.z};
  EXPECT_LT(distance(idle.transform().localPosition(), start), 1e-4f);
  EXPECT_NEAR(idle.transform().localPosition().z, c.arrivingAt.z, 1e-4);
  EXPECT_LT(yawError(idle, c.arrivingLeft ? 90.0f : -90.0f), 0.1f);
  EXPECT_EQ(idle.get<VehicleMovement>()->isLeftCar, !c.arrivingLeft);

  // It drives across to the far end and, first in pool order, comes back in for
  // itself: now its own flag picks the start point and the heading.
  const float turned = c.arrivingLeft ? -90.0f : 90.0f;
  ASSERT_TRUE(stepUntil([&] { return yawError(idle, turned) < 0.1f; }));
  EXPECT_FALSE(car("Arriving").activeSelf());
  ASSERT_TRUE(idle.activeSelf());
  EXPECT_LT(distance(idle.transform().localPosition(),
                     c.arrivingLeft ? Vec3{20, 0.25f, c.arrivingAt.z} : Vec3{-20, 0.5f, c.arrivingAt.z}),
            0.15f)
      << "at the start, give or take the frame it has driven since";
}

INSTANTIATE_TEST_SUITE_P(BothSides, LaneArrival,
                         ::testing::Values(ArrivalCase{true, {15, 0, -2}}, ArrivalCase{false, {-15, 0, 3}}));

TEST_F(LaneTest, ALaneWithoutIdleCarsBringsTheArrivingCarStraightBack) {
  load(laneScene(Json::array({laneCar("Only", {15, 0, -2}, true)})));
  // The number of root entities must stay the same, which rules out a return made by spawning a
  // new root car.
  const std::size_t entities = tw->roots().size();
  tw.stepSeconds(0.3);
  EXPECT_TRUE(car("Only").activeSelf());
  EXPECT_LT(car("Only").transform().localPosition().x, -15.0f) << "back at the west start";
  EXPECT_EQ(tw->roots().size(), entities);
}

TEST_F(LaneTest, AMissingStartPointIsTheCarsParentsOrigin) {
  Json objects = laneScene(Json::array({laneCar("Only", {15, 0, -2}, true)}));
  // Without the point, x and y fall back to 0, but z is still the car's own line, so the car
  // reappears at (0, 0, -2).
  objects[0]["components"][0].erase("LeftStartPoint");
  load(objects);
  Entity& only = car("Only");
  // The car drives east from x = 15, so x can only drop below 10 by the jump back. The 0.15
  // allowed below covers what it may have driven in that frame.
  ASSERT_TRUE(stepUntil([&] { return only.transform().localPosition().x < 10.0f; }));
  EXPECT_LT(distance(only.transform().localPosition(), {0, 0, -2}), 0.15f);
}

TEST_F(LaneTest, TagAndColourAreSetOnceWhenACarFirstDrives) {
  // A draw is an index into this list: 2 gives Blue, 1 gives Green and 0 gives Red.
  Json mats = {{"vehicleMat", Json::array({"material:Red", "material:Green", "material:Blue"})}};
  tw->random().queue(2);  // the colour of the car that drives from the start
  load(laneScene(
      Json::array({laneCar("Idle", {0, 0, 0}, true, mats, false), laneCar("Driving", {15, 0, -2}, true, mats)})));
  Entity& driving = car("Driving");
  EXPECT_EQ(driving.tag, "Vehicle");
  EXPECT_EQ(driving.findInChildren<MeshView>()->material()->name, "Blue");
  EXPECT_EQ(movement("Driving").myMesh.get(), driving.findInChildren<MeshView>()) << "the first renderer is kept";
  Entity& idle = car("Idle");
  EXPECT_EQ(idle.tag, "Untagged") << "an idle car is not set up before it first drives";

  tw->random().queue(1);  // drawn by the idle car when it first drives
  tw->random().queue(0);  // would be drawn if the recycled car were set up again
  tw.stepSeconds(0.3);
  ASSERT_TRUE(idle.activeSelf());
  EXPECT_EQ(idle.tag, "Vehicle");
  EXPECT_EQ(idle.findInChildren<MeshView>()->material()->name, "Green");
  // Across and back in again: the first idle car in pool order is now itself.
  tw.stepSeconds(1.5);
  ASSERT_TRUE(idle.activeSelf());
  EXPECT_LT(idle.transform().localPosition().x, 0.0f) << "recycled to the west start";
  EXPECT_EQ(idle.findInChildren<MeshView>()->material()->name, "Green");
  EXPECT_FALSE(driving.activeSelf());
  EXPECT_EQ(tw->random().queued(), 1u) << "no second draw for a recycled car";
}

TEST_F(LaneTest, AnEmptyColourListLeavesTheScenesMaterial) {
  writeMaterials(tw);
  Json c = laneCar("Car", {0, 0, 0}, true);
  // Puts Red on the mesh itself. The car has no vehicleMat list, so there is nothing to draw from
  // and this material has to survive the first drive.
  c["children"][0]["components"][0]["materials"] = Json::array({"material:Red"});
  load(laneScene(Json::array({c})));
  EXPECT_EQ(car("Car").findInChildren<MeshView>()->material()->name, "Red");
}

TEST_F(LaneTest, ACarWithoutALaneJustSwitchesOffAtTheEnd) {
  // Loose is a root object outside the lane's empty container. No lane sets its speed, so it needs
  // its own 30, and no lane is there to bring it back.
  load(laneScene(Json::array(), 30, Json::array({laneCar("Loose", {15, 0, 48}, true, {{"Speed", 30}})})));
  tw.stepSeconds(0.3);
  EXPECT_FALSE(tw->find("Loose")->activeSelf());
  tw.stepSeconds(0.3);
  EXPECT_FALSE(tw->find("Loose")->activeSelf()) << "nothing brings it back";
}

TEST_F(LaneTest, ALaneWithoutItsCarsContainerSaysSoAndCarriesNothing) {
  Json objects = laneScene(Json::array({laneCar("A", {0, 0, 0}, true)}));
  // A lane with no container logs the problem and keeps an empty pool, so GetPooledCar() gives
  // null and reAliveCar() has to cope with that.
  objects[0]["components"][0].erase("cars");
  load(objects);
  EXPECT_TRUE(lane().CarPoolObjects.empty());
  EXPECT_TRUE(tw.log().contains("no cars container"));
  EXPECT_EQ(lane().GetPooledCar(), nullptr);
  lane().reAliveCar(true, 1);  // nothing to bring in, nothing breaks
}

// After a failure the lane cars stand where they are and a spline car's follower lets go
// of its motion, while a sideways slider goes on.
TEST_F(LaneTest, GameOverFreezesLaneAndSplineCarsButNotSliders) {
  Json spline = laneCar("Spline", {0, 0, 0}, true, {{"isSplineCar", true}});
  spline["components"].push_back({{"type", "PathFollower"},
                                  {"onStart", true},
                                  {"speed", 10},
                                  {"pathType", 0},
                                  {"pathContainer", "@Track#PathContainer"}});
  Json extra = Json::array({{{"name", "Track"},
                             {"components", Json::array({{{"type", "PathContainer"}}})},
                             {"children", Json::array({{{"name", "A"}, {"position", vec({0, 0, 80})}},
                                                       {{"name", "B"}, {"position", vec({100, 0, 80})}}})}},
                            spline,
                            {{"name", "Slider"},
                             {"position", vec({0, 0, -40})},
                             {"components", Json::array({{{"type", "RightCar"}, {"speed", 4}}})}}});
  load(laneScene(Json::array({laneCar("Car", {-10, 0, -2}, true)}), 30, extra));
  // A tenth of a second: the spline car covers about 1 unit at speed 10 and the slider about 0.4
  // to the west at speed 4, both clear of the limits below.
  tw.step(30);
  const Vec3 spline0 = tw->find("Spline")->transform().position();
  EXPECT_GT(spline0.x, 0.5f) << "the spline car rides its follower";
  const float slider = tw->find("Slider")->transform().position().x;
  EXPECT_LT(slider, -0.3f);

  GameManager::of(tw.world()).isGameOver = true;
  const Vec3 carAt = car("Car").transform().position();
  // carAt is taken before these two frames, so the lane car must stop at once. splineAt is taken
  // after them, which gives the follower time to drop its tween. They also take the slider past
  // the 2.0 units it covers in the following half second.
  tw.step(2);
  const Vec3 splineAt = tw->find("Spline")->transform().position();
  tw.stepSeconds(0.5);
  EXPECT_EQ(car("Car").transform().position(), carAt);
  EXPECT_EQ(tw->find("Spline")->transform().position(), splineAt);
  EXPECT_FALSE(tw->find("Spline")->get<PathFollower>()->tween);
  EXPECT_LT(tw->find("Slider")->transform().position().x, slider - 2.0f) << "a slider never stops";
}

}  // namespace
