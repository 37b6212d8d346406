#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/sound/EngineSound.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

// The player's car in the shipped scene: its engine idles at the start, rises with the
// speed while held, falls back when the finger lifts, and is silent after the crash.
TEST(EngineSound, PitchAndVolumeFollowTheCarsSpeedAndStopAtTheCrash) {
  GameScene g(2);
  auto* engine = g.car().get<EngineSound>();
  auto* source = g.car().get<AudioSource>();
  ASSERT_TRUE(engine && source);
  g.tw().step(10);
  EXPECT_TRUE(source->isPlaying() && source->loop);
  EXPECT_NEAR(source->pitch, engine->idlePitch, 1e-3) << "standing: it idles";
  const float idleVolume = source->volume;
  g.pressPlay();
  g.hold(150);
  EXPECT_GT(source->pitch, engine->idlePitch + 0.2f);
  EXPECT_GT(source->volume, idleVolume);
  const float driving = source->pitch;
  g.release(150);
  EXPECT_LT(source->pitch, driving);
  Entity& rock = g.world().createEntity("Rock");
  rock.tag = "Obstacle";
  Contact c;
  c.other = &rock;
  g.car().onTriggerBegin(c);
  ASSERT_TRUE(GameManager::of(g.world()).isGameOver);
  g.tw().step();
  EXPECT_TRUE(source->mute) << "silent under the crashed panel";
}

TEST(EngineSound, WithTheSoundSwitchOffTheEngineIsSilent) {
  GameScene g(1);
  GameManager::of(g.world()).isSoundOn = false;
  g.world().loadScene("game");
  g.tw().step(2);
  EXPECT_TRUE(g.car().get<AudioSource>()->mute);
}

}  // namespace
