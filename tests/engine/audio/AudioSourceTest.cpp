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
