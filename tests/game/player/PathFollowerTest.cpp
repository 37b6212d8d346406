/*
 * Drives a car along its level path and checks its motion frame by frame against the pointer being
 * held or released. The player tests press play, step with hold or release, then read the car's
 * position, the follower's throttle and tween, and the brake sound count. The traffic test presses
 * nothing and only steps the world. Both kinds also set the shared GameManager flags by hand,
 * because the followers react to those flags on a later frame, not at the moment they are set.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

// Speed of the car in the frame just stepped, along the straight first level.
float speedOfLastFrame(GameScene& g, float& lastZ) {
  // Moves lastZ forward as a side effect, so the result is a speed only if one frame was stepped
  // since the previous call; after five frames it would be five times too high.
  const float z = g.carPosition().z;
  const float v = (z - lastZ) / g.world().fixedDelta();
  lastZ = z;
  return v;
}

TEST(PathFollowerPlayer, TenHeldFramesRampTheSpeedOneFrameLate) {
  GameScene g(1);
  g.pressPlay();
  float z = g.carPosition().z;
  // Full speed is 100 and the throttle gains a fifth per held frame, but a frame moves at the
  // throttle of the frame before: hence 0 first, then 20, and 100 from the sixth frame.
  const float expected[] = {0, 20, 40, 60, 80, 100, 100, 100, 100, 100};
  for (float want : expected) {
    g.hold(1);
    EXPECT_NEAR(speedOfLastFrame(g, z), want, want * 0.01f + 0.01f);
  }
  EXPECT_FLOAT_EQ(g.follower().throttle(), 1.0f) << "exactly 1 after five steps, and no further";
}

TEST(PathFollowerPlayer, ReleaseStopsDeadWithTheBrakeAndTheRampStartsAgain) {
  GameScene g(1);
  g.pressPlay();
  g.hold(8);
  float z = g.carPosition().z;
  g.release();
  EXPECT_FLOAT_EQ(speedOfLastFrame(g, z), 0.0f);
  EXPECT_EQ(g.soundsPlaying("brake"), 1);
  g.release(5);
  EXPECT_FLOAT_EQ(speedOfLastFrame(g, z), 0.0f);
  g.hold(1);
  EXPECT_FLOAT_EQ(speedOfLastFrame(g, z), 0.0f);
  g.hold(1);
  EXPECT_NEAR(speedOfLastFrame(g, z), 20.0f, 0.3f);
}

TEST(PathFollowerPlayer, AOneFrameHoldMovesNothingAndItsReleaseBrakes) {
  GameScene g(1);
  g.pressPlay();
  const Vec3 start = g.carPosition();
  g.hold(1);
  EXPECT_FLOAT_EQ(g.follower().tween.timeScale(), 0.0f);
  g.release();
  EXPECT_EQ(g.carPosition(), start);
  EXPECT_EQ(g.soundsPlaying("brake"), 1);
}

TEST(PathFollowerPlayer, HoldingBeforePlayMovesNothingAndReleasingIsSilent) {
  GameScene g(1);
  const Vec3 start = g.carPosition();
  g.hold(30);
  g.release(2);
  EXPECT_EQ(g.carPosition(), start);
  EXPECT_EQ(g.soundsPlaying("brake"), 0);
}

TEST(PathFollowerPlayer, TheLockIgnoresInputAndKeepsTheMotionAsItWas) {
  GameScene g(1);
  g.pressPlay();
  g.hold(10);
  g.follower().stop = true;  // what the finish does
  float z = g.carPosition().z;
  g.release(1);
  EXPECT_NEAR(speedOfLastFrame(g, z), 100.0f, 1.0f) << "a release no longer pauses it";
  g.release(1);
  EXPECT_NEAR(speedOfLastFrame(g, z), 100.0f, 1.0f);
  EXPECT_EQ(g.soundsPlaying("brake"), 0);
}

TEST(PathFollowerPlayer, ACrashPausesAtOnceAndTheMotionIsKilledByTheNextFrame) {
  GameScene g(1);
  g.pressPlay();
  g.hold(10);
  g.follower().stopmovement();
  EXPECT_FALSE(g.follower().tween.isPlaying());
  GameManager::of(g.world()).isGameOver = true;
  g.hold(1);
  EXPECT_FALSE(g.follower().tween);
}

TEST(PathFollowerPlayer, MissingPathContainerIsAWarningAndNoMotion) {
  GameScene g(1);
  g.follower().pathContainer.reset();
  g.follower().UpdatePath();
  EXPECT_TRUE(g.tw().log().contains("PlayerCar has no path! Please set Path Container."));
}

TEST(PathFollowerTraffic, RunsFromItsFirstFrameUntilTheLevelFails) {
  GameScene g(2);  // the S-curve level has a sweeper on a traffic follower
  Entity* sweeper = g.flow().currentLevel()->findChild("Sweeper");
  ASSERT_NE(sweeper, nullptr);
  const Vec3 a = sweeper->transform().position();
  g.tw().step(30);
  const Vec3 b = sweeper->transform().position();
  EXPECT_GT(distance(a, b), 0.5f) << "moves before play is pressed";
  GameManager::of(g.world()).isGameComplete = true;
  g.tw().step(10);
  EXPECT_GT(distance(b, sweeper->transform().position()), 0.1f) << "and after a completion";
  GameManager::of(g.world()).isGameOver = true;
  // The flag is seen during a step, so the resting position is sampled only after these frames.
  g.tw().step(2);
  const Vec3 c = sweeper->transform().position();
  g.tw().step(30);
  EXPECT_EQ(sweeper->transform().position(), c) << "stops for good when the level fails";
}

}  // namespace
