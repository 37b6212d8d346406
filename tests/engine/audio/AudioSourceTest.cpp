#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "support/TestWorld.h"

using namespace hd;
using hd::test::TestWorld;

namespace {

// A recycled object (switched off at the end of its run and on again at the start)
// keeps its looping sound only when its source plays on enable.
TEST(AudioSource, PlayOnEnableStartsAgainEachTimeItIsSwitchedBackOn) {
  TestWorld tw;
  tw->assets().add<AudioClip>("engine", AudioClip::make(1.0f));
  tw.write("scenes/s.json", R"({"objects": [
    {"name": "Train", "components": [{"type": "AudioSource", "clip": "clip:engine", "loop": true, "playOnEnable": true}]},
    {"name": "Bell", "components": [{"type": "AudioSource", "clip": "clip:engine", "loop": true}]}]})");
  tw.load("s");
  tw.step();
  Entity& train = *tw->find("Train");
  Entity& bell = *tw->find("Bell");
  EXPECT_TRUE(train.get<AudioSource>()->isPlaying());
  EXPECT_TRUE(bell.get<AudioSource>()->isPlaying());
  for (Entity* e : {&train, &bell}) {
    e->setActive(false);
    e->setActive(true);
  }
  EXPECT_TRUE(train.get<AudioSource>()->isPlaying());
  EXPECT_FALSE(bell.get<AudioSource>()->isPlaying()) << "play on create plays once";
}

}  // namespace

namespace {

// A spatial source is as loud as set up to its near distance, then falls with the
// distance to the listener, and is silent from its far distance on; a plain source
// and a world without a listener are heard at their volume.
TEST(AudioSource, SpatialSourcesGrowQuieterWithTheirDistanceFromTheListener) {
  TestWorld tw;
  tw->assets().add<AudioClip>("horn", AudioClip::make(1.0f));
  tw.write("scenes/s.json", R"({"objects": [
    {"name": "Ear", "components": [{"type": "AudioListener"}]},
    {"name": "Horn", "components": [{"type": "AudioSource", "clip": "clip:horn", "volume": 0.8, "playOnCreate": false,
      "spatial": true, "minDistance": 10, "maxDistance": 100}]},
    {"name": "Plain", "components": [{"type": "AudioSource", "clip": "clip:horn", "volume": 0.8, "playOnCreate": false}]}]})");
  tw.load("s");
  tw.step();
  auto& horn = *tw->find("Horn")->get<AudioSource>();
  auto& plain = *tw->find("Plain")->get<AudioSource>();
  const struct { float z, heard; } cases[] = {{0, 0.8f}, {10, 0.8f}, {20, 0.4f}, {80, 0.1f}, {100, 0}, {400, 0}};
  for (const auto& c : cases) {
    tw->find("Horn")->transform().setPosition({0, 0, c.z});
    tw->find("Plain")->transform().setPosition({0, 0, c.z});
    EXPECT_NEAR(horn.heardVolume(), c.heard, 1e-4) << c.z;
    EXPECT_FLOAT_EQ(plain.heardVolume(), 0.8f) << c.z;
  }
  horn.heardAt = Vec3{0, 0, 20};
  EXPECT_NEAR(horn.heardVolume(), 0.4f, 1e-4) << "heard from where it says";
  horn.setMute(true);
  EXPECT_EQ(horn.heardVolume(), 0.0f);
  horn.setMute(false);
  tw->find("Ear")->setActive(false);
  EXPECT_FLOAT_EQ(horn.heardVolume(), 0.8f) << "no one listening: nothing to be far from";
}

}  // namespace
