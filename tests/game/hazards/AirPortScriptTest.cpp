/*
 * Loads a small airfield scene and steps it to check when, where and whether an aircraft takes
 * off. The fixture's load writes the template and the scene, loads them and runs one frame, so
 * each test starts one frame into the level. The tests then advance the clock and count the
 * AircraftMoving components in the world.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/hazards/AirPortScript.h"
#include "game/hazards/AircraftMoving.h"
#include "game/hazards/HazardScene.h"

using namespace hd;
using namespace hd::test;

namespace {

class AirfieldTest : public ::testing::Test {
 protected:
  // Each entry of points is a position and rotation pair. Entry i becomes both child Pi and the
  // i-th planePos reference, so a drawn index names the child to compare with. A null prefab
  // leaves aircraftPrefab out of the scene.
  void load(Json points, const char* prefab = "template:Jet") {
    addClips(tw);
    tw.write("templates/Jet.json", R"({"name": "Jet", "components": [
      {"type": "AircraftMoving", "Speed": 10, "AutodestroyTime": 3},
      {"type": "AudioSource", "clip": "clip:jet", "loop": true}]})");
    Json refs = Json::array();
    Json children = Json::array();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const std::string name = "P" + std::to_string(i);
      refs.push_back("@Airfield/" + name);
      children.push_back({{"name", name}, {"position", points[i][0]}, {"rotation", points[i][1]}});
    }
    Json airport = {{"type", "AirPortScript"}, {"planePos", refs}};
    if (prefab) airport["aircraftPrefab"] = prefab;
    writeScene(tw, "field",
               Json::array({{{"name", "Airfield"},
                             {"position", vec({0, 0, 10})},
                             {"components", Json::array({airport})},
                             {"children", children}}}));
    tw.load("field");
    tw.step();
  }
  std::vector<AircraftMoving*> aircraft() { return tw->findAll<AircraftMoving>(); }

  Json threePoints =
      Json::array({Json::array({vec({-30, 0, 0}), vec({0, 90, 0})}), Json::array({vec({30, 0, 5}), vec({-5, -90, 0})}),
                   Json::array({vec({0, 2, 40}), vec({0, 180, 0})})});
  TestWorld tw;
};

TEST_F(AirfieldTest, OneAircraftTakesOffAFifthOfASecondIntoTheLevel) {
  load(threePoints);
  // At 300 frames a second, 0.2 s is 60 frames. With the frame load ran, 58 more make 59, still
  // too early, and two more make 61.
  tw.step(58);
  EXPECT_TRUE(aircraft().empty());
  tw.step(2);
  ASSERT_EQ(aircraft().size(), 1u);
  EXPECT_EQ(aircraft()[0]->entity().parent(), tw->find("Airfield")) << "it belongs to the airfield";
  // With a lifetime of 3 s the aircraft is still there 2.5 s after take-off and gone by 3.5 s.
  tw.stepSeconds(2.5);
  EXPECT_EQ(aircraft().size(), 1u) << "no second take-off";
  tw.stepSeconds(1);
  EXPECT_TRUE(aircraft().empty()) << "gone after its lifetime";
  tw.stepSeconds(2);
  EXPECT_TRUE(aircraft().empty());
}

TEST_F(AirfieldTest, ThePauseHoldsTheTakeOffBack) {
  load(threePoints);
  tw->time().setScale(0);
  tw.stepSeconds(1);
  EXPECT_TRUE(aircraft().empty());
  tw->time().setScale(1);
  tw.stepSeconds(0.21);
  EXPECT_EQ(aircraft().size(), 1u);
}

class TakeOffPoint : public AirfieldTest, public ::testing::WithParamInterface<int> {};

TEST_P(TakeOffPoint, TheDrawnPointGivesPositionAndHeading) {
  const int i = GetParam();
  load(threePoints);
  // The point is drawn at take-off, not during load, so queueing it here is early enough.
  tw->random().queue(i);
  tw.stepSeconds(0.2);
  ASSERT_EQ(aircraft().size(), 1u);
  const Entity& plane = aircraft()[0]->entity();
  const Entity& point = *tw->find("Airfield/P" + std::to_string(i));
  // A single frame at speed 10 covers about 0.033, so the tolerance holds only before the aircraft
  // has moved.
  EXPECT_LT(distance(plane.transform().position(), point.transform().position()), 1e-4f);
  EXPECT_LT(angleBetween(plane.transform().rotation(), point.transform().rotation()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(EveryPoint, TakeOffPoint, ::testing::Values(0, 1, 2));

TEST_F(AirfieldTest, AnEmptyListLaunchesNothing) {
  load(Json::array());
  tw.stepSeconds(1);
  EXPECT_TRUE(aircraft().empty());
  EXPECT_FALSE(tw.log().contains("error"));
}

TEST_F(AirfieldTest, WithoutAnAircraftTemplateNothingTakesOffAndTheLogSaysWhy) {
  load(threePoints, nullptr);
  tw.stepSeconds(0.5);
  EXPECT_TRUE(aircraft().empty());
  EXPECT_TRUE(tw.log().contains("no aircraft template"));
}

}  // namespace
