/*
 * Drives a small scene through a Horn trigger zone and counts the horn sounds that result. A test
 * may first edit the sound player's JSON, then load() writes the scene and runs its first frame,
 * and stepping time carries the cars across. horns() reads the outcome from the AudioSource
 * components on the sound player's entity, so the tests judge what was played, not how the zone
 * decided it.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/hazards/HazardScene.h"
#include "game/hazards/Horn.h"
#include "game/hazards/RightCar.h"
#include "game/sound/audiomanager.h"

using namespace hd;
using namespace hd::test;

namespace {

class HornTest : public ::testing::Test {
 protected:
  // A horn zone on a lane and, west of it, two cars side by side and a van that is no
  // vehicle, all driving into it at the same speed.
  void load(Json sound = soundPlayer()) {
    addClips(tw);
    Json objects = laneScene(Json::array({laneCar("A", {-8, 0, -3}, true), laneCar("B", {-8, 0, 3}, true)}), 10);
    objects.push_back(
        {{"name", "Zone"},
         {"position", vec({0, 0, 50})},
         {"components",
          Json::array({{{"type", "BoxCollider"}, {"trigger", true}, {"size", vec({2, 4, 12})}}, {{"type", "Horn"}}})}});
    objects.push_back({{"name", "Van"},
                       {"tag", "Obstacle"},
                       {"position", vec({-7, 0, 50})},
                       {"rotation", vec({0, 180, 0})},
                       {"components", Json::array({{{"type", "RightCar"}, {"speed", 10}},
                                                   {{"type", "RigidBody"}, {"isKinematic", true}},
                                                   {{"type", "BoxCollider"}}})}});
    if (!sound.is_null()) objects.push_back(sound);
    writeScene(tw, "horn", objects);
    tw.load("horn");
    tw.step();
  }
  // Adds one for each source whose clip name starts with 'h'. The player and the clip are checked
  // for null first, so a scene without a sound player counts as 0.
  int horns() {
    int n = 0;
    if (audiomanager::instance(tw.world()))
      for (auto* s : audiomanager::instance(tw.world())->entity().getAll<AudioSource>())
        n += s->clip && s->clip->name[0] == 'h';
    return n;
  }
  TestWorld tw;
};

TEST_F(HornTest, TwoVehiclesEnteringInOneFrameSoundTwoHorns) {
  load();
  // With 300 steps to the second and a lane speed of 10, the limit lets the cars go from x = -8 to
  // about x = 2, beyond the zone's near edge at x = -1.
  int frames = 0;
  while (horns() == 0 && frames++ < 300) tw.step();
  EXPECT_EQ(horns(), 2) << "both in the frame they enter";
  tw.stepSeconds(0.3);
  EXPECT_EQ(horns(), 2) << "none for the van, which is no vehicle";
  EXPECT_GT(tw->find("Van")->transform().position().x, 0.0f) << "the van did pass through";
}

TEST_F(HornTest, AnEmptyHornListPlaysNothing) {
  Json silent = soundPlayer();
  silent["components"][0]["Horns"] = Json::array();
  load(silent);
  tw.stepSeconds(1.5);
  // Stricter than horns() == 0, which would overlook a source with no clip or with another clip.
  EXPECT_TRUE(tw->find("Sound")->getAll<AudioSource>().empty());
  EXPECT_GT(tw->find("Road/Cars/A")->transform().position().x, 0.0f) << "the cars did pass through";
}

TEST_F(HornTest, WithoutASoundPlayerAHornZoneIsQuiet) {
  load(Json());
  tw.stepSeconds(1.5);
  EXPECT_GT(tw->find("Road/Cars/A")->transform().position().x, 0.0f);
}

}  // namespace
