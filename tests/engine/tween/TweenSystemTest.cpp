#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

// How to drive an object along a path: build a definition, hand it to the world's
// tween system, and let the frames run. The motion moves at a constant speed along
// the curve, reports each point it reaches and stops exactly on the last one.
TEST(TweenTutorial, ACarDrivesThroughThreePoints) {
  TestWorld tw;
  Entity& car = tw->createEntity("Car");

  std::vector<int> reached;
  bool done = false;
  PathMotionDef def;
  def.points = {{0, 0, 0}, {10, 0, 10}, {20, 0, 0}};
  def.type = PathType::CatmullRom;  // the default; PathType::Linear draws straight lines
  def.speed = 10;                   // units per second along the curve
  def.onWaypoint = [&](int point) { reached.push_back(point); };
  def.onComplete = [&] { done = true; };
  PathMotion motion = TweenSystem::of(tw.world()).moveAlongPath(car, def);

  EXPECT_EQ(car.transform().position(), Vec3(0, 0, 0)) << "put on the start at once";
  EXPECT_GT(motion.length(), 28.2f) << "longer than the straight lines between the points";
  const double seconds = motion.length() / 10.0;

  tw.stepSeconds(seconds * 0.4);
  EXPECT_NEAR(motion.progress(), 0.4f, 0.001f) << "constant speed: 40% of the way in 40% of the time";
  EXPECT_EQ(reached, (std::vector<int>{0}));
  tw.stepSeconds(seconds * 0.2);
  EXPECT_EQ(reached, (std::vector<int>{0, 1})) << "the middle point lies half way on this symmetric path";

  tw.stepSeconds(seconds * 0.4 + 0.01);
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(done);
  EXPECT_EQ(car.transform().position(), Vec3(20, 0, 0)) << "exactly on the last point";
  EXPECT_FALSE(motion) << "a completed motion's handle reads as none";
  EXPECT_EQ(TweenSystem::of(tw.world()).count(), 0u);
}

class ValueTweenTest : public ::testing::Test {
 protected:
  TestWorld tw;
  TweenSystem& tweens = TweenSystem::of(tw.world());
  Entity& panel = tw->createEntity("Toast");
  CanvasGroup& group = panel.add<CanvasGroup>();

  // Fade in over 0.3 s, and out over 0.3 s after `holdSeconds`, on real time.
  void toast(float holdSeconds) {
    tweens.killTweensOf(group);
    tweens.fadeAlpha(group, 1, 0.3f).unscaled();
    tweens.fadeAlpha(group, 0, 0.3f).delay(holdSeconds).unscaled();
  }
};

TEST_F(ValueTweenTest, DelayedFadesOnRealTimeRunWhileTheGameIsPaused) {
  group.alpha = 0;
  tw->time().setScale(0);
  toast(2.5f);
  tw.stepSeconds(0.15);
  EXPECT_GT(group.alpha, 0.5f) << "OutQuad: more than half way at half time";
  EXPECT_LT(group.alpha, 1.0f);
  tw.stepSeconds(0.15);
  EXPECT_EQ(group.alpha, 1.0f);
  tw.stepSeconds(2.19);
  EXPECT_EQ(group.alpha, 1.0f) << "the fade out waits out its delay (2.5 s)";
  tw.stepSeconds(0.16);
  EXPECT_GT(group.alpha, 0.0f);
  EXPECT_LT(group.alpha, 0.5f);
  tw.stepSeconds(0.15);
  EXPECT_EQ(group.alpha, 0.0f) << "gone at 2.8 s";
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(ValueTweenTest, ScaledFadesStandStillWhileTheGameIsPaused) {
  group.alpha = 0;
  tweens.fadeAlpha(group, 1, 0.3f);
  tw->time().setScale(0);
  tw.step(300);
  EXPECT_EQ(group.alpha, 0.0f);
  tw->time().setScale(1);
  tw.stepSeconds(0.3);
  EXPECT_EQ(group.alpha, 1.0f);
}

TEST_F(ValueTweenTest, ANewToastCancelsTheOldFadesAndStartsFromTheCurrentAlpha) {
  group.alpha = 0;
  toast(2.5f);
  tw.stepSeconds(2.65);  // half way through the fade out
  const float midway = group.alpha;
  ASSERT_GT(midway, 0.0f);
  ASSERT_LT(midway, 1.0f);

  toast(2.5f);
  EXPECT_EQ(tweens.count(), 2u) << "the two old fades are gone";
  tw.step();
  EXPECT_GT(group.alpha, midway) << "fades in again from where it stood";
  tw.stepSeconds(2.49);
  EXPECT_EQ(group.alpha, 1.0f) << "the old fade out does not cut the new toast short";
  tw.stepSeconds(0.31);
  EXPECT_EQ(group.alpha, 0.0f);
}

TEST_F(ValueTweenTest, KillByTargetLeavesOtherTargetsAlone) {
  Entity& other = tw->createEntity("Other");
  CanvasGroup& otherGroup = other.add<CanvasGroup>();
  tweens.fadeAlpha(group, 0, 1);
  tweens.scaleTo(panel, {2, 2, 2}, 1);
  Tween kept = tweens.fadeAlpha(otherGroup, 0, 1);

  EXPECT_EQ(tweens.killTweensOf(group), 1) << "the component: only its own fade";
  EXPECT_EQ(tweens.killTweensOf(panel), 1) << "the entity: what is left on it, the scale";
  EXPECT_TRUE(kept.isAlive());
  tw.stepSeconds(1);
  EXPECT_EQ(group.alpha, 1.0f);
  EXPECT_EQ(panel.transform().localScale(), Vec3::one());
  EXPECT_EQ(otherGroup.alpha, 0.0f);
}

TEST_F(ValueTweenTest, ScaleRunsFromTheCurrentScaleToExactlyTheTarget) {
  Entity& crossing = tw->createEntity("Crossing");
  crossing.transform().setLocalScale({2, 2, 2});
  tweens.scaleTo(crossing.transform(), {2.5f, 2.5f, 2.5f}, 0.5f);
  tw.stepSeconds(0.25);
  const Vec3 half = crossing.transform().localScale();
  EXPECT_GT(half.x, 2.25f);
  EXPECT_LT(half.x, 2.5f);
  EXPECT_EQ(half.x, half.z) << "uniform";
  // A new tween mid-way starts from the current scale.
  tweens.scaleTo(crossing, {2, 2, 2}, 0.5f);
  tw.step();
  EXPECT_LT(crossing.transform().localScale().x, half.x + 0.01f);
  tw.stepSeconds(0.5);
  EXPECT_EQ(crossing.transform().localScale(), Vec3(2, 2, 2)) << "the newer tween wins at the end";
}

TEST_F(ValueTweenTest, HandlesPauseResumeAndTimeScale) {
  group.alpha = 0;
  Tween fade = tweens.fadeAlpha(group, 1, 1).ease(Ease::Linear);
  tw.stepSeconds(0.25);
  fade.pause();
  EXPECT_FALSE(fade.isPlaying());
  tw.stepSeconds(1);
  EXPECT_NEAR(group.alpha, 0.25f, 1e-3f);
  fade.play();
  fade.setTimeScale(3);
  tw.stepSeconds(0.25);
  EXPECT_EQ(group.alpha, 1.0f) << "0.25 s at three times the speed covers the last 0.75";
  EXPECT_FALSE(fade.isAlive());
  fade.play();  // on a finished tween: nothing happens
  fade.setTimeScale(2);
  EXPECT_EQ(fade.timeScale(), 0.0f);
}

TEST_F(ValueTweenTest, ATweenDiesSilentlyWithItsTarget) {
  bool completed = false;
  Tween fade = tweens.fadeAlpha(group, 0, 0.5f).onComplete([&] { completed = true; });
  tw->destroy(panel);
  tw.step();  // the entity goes at the end of this frame
  EXPECT_FALSE(fade.isAlive());
  tw.stepSeconds(1);
  EXPECT_FALSE(completed);
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(ValueTweenTest, CallbacksMayStartAndKillTweens) {
  // A chain: each completion starts the next fade; the new tween first moves in the
  // frame after the one it was made in.
  group.alpha = 0;
  int completions = 0;
  Tween second;
  tweens.fadeAlpha(group, 1, 0.1f).onComplete([&] {
    ++completions;
    second = tweens.fadeAlpha(group, 0, 0.1f).ease(Ease::Linear).onComplete([&] { ++completions; });
  });
  tw.stepSeconds(0.1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(group.alpha, 1.0f);
  tw.step();
  EXPECT_NEAR(group.alpha, 1 - (1.0f / 300) / 0.1f, 1e-4f);
  second.kill();
  tw.stepSeconds(0.2);
  EXPECT_EQ(completions, 1) << "killed: no completion";
  EXPECT_EQ(tweens.count(), 0u);
}

}  // namespace
