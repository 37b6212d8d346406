/*
 * Checks small components that act on the camera and the display: a fading shake, a camera that
 * follows a car, the frame rate settings and a shader value for the world's curve. Each test
 * builds its entities in code, without a scene file, and counts single frames, because these
 * effects advance by the frame and not by elapsed time.
 */
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/ObjectShake.h"
#include "game/player/CameraFollow.h"
#include "game/player/FrameRate.h"
#include "game/player/WorldCurver.h"
#include "support/TestWorld.h"

using namespace hd;
using hd::test::TestWorld;

namespace {

TEST(ObjectShake, DefaultShakeDisplacesOnExactly150FramesAndIgnoresASecondCall) {
  TestWorld tw;
  Entity& cam = tw->createEntity("Cam");
  cam.transform().setPosition({1, 2, 3});
  auto& shake = cam.add<ObjectShake>();
  tw.step();
  shake.Shake();
  int displaced = 0;
  for (int frame = 0; frame < 200; ++frame) {
    // Read before the step, since this is the strength that frame uses and therefore the limit for
    // its displacement. From 0.3, losing 0.002 a frame, the shake lasts 0.3 / 0.002 = 150 frames;
    // a restart at frame 10 would bring the count to 161.
    const float before = shake.intensity();
    tw.step();
    if (before > 0) {
      ++displaced;
      ASSERT_LE(distance(cam.transform().position(), Vec3{1, 2, 3}), before + 1e-5f);
    }
    if (frame == 10) {
      const float now = shake.intensity();
      shake.Shake();  // a running shake is neither restarted nor re-centred
      EXPECT_FLOAT_EQ(shake.intensity(), now);
    }
  }
  EXPECT_EQ(displaced, 150);
  EXPECT_FALSE(shake.shaking());
}

TEST(ObjectShake, DrawsPositionThenFourRotationPartsAndKeepsShakingWhilePaused) {
  TestWorld tw;
  Entity& cam = tw->createEntity("Cam");
  auto& shake = cam.add<ObjectShake>();
  tw.step();
  shake.Shake();
  // The draws are scaled by 0.2 and added to the x, y, z and w of the resting rotation (0, 0, 0,
  // 1). So 0.3 gives x = 0.06 and -0.3 gives w = 1 - 0.06, and the sum is then normalized.
  tw->time().setScale(0);
  // inUnitSphere is not scripted; the four rotation draws are.
  for (double r : {0.3, 0.0, 0.0, -0.3}) tw->random().queue(r);
  tw.step();
  const Quat q = cam.transform().rotation();
  const Quat expected = Quat{0.06f, 0, 0, 1 - 0.06f}.normalized();
  EXPECT_NEAR(q.x, expected.x, 1e-5);
  EXPECT_NEAR(q.w, expected.w, 1e-5);
  EXPECT_NEAR(shake.intensity(), 0.298f, 1e-6);
}

TEST(ObjectShake, NoIntensityEndsOnTheNextFrameWithoutMoving) {
  TestWorld tw;
  Entity& cam = tw->createEntity("Cam");
  cam.transform().setPosition({4, 5, 6});
  auto& shake = cam.add<ObjectShake>();
  // Shake() still reports a running shake at zero strength; it is the next frame that ends it,
  // before anything is moved.
  shake.shake_intensity = 0;
  tw.step();
  shake.Shake();
  EXPECT_TRUE(shake.shaking());
  tw.step();
  EXPECT_FALSE(shake.shaking());
  EXPECT_EQ(cam.transform().position(), (Vec3{4, 5, 6}));
}

struct FollowCase {
  float speed;
  Vec3 expected;
};

class CameraFollowSpeeds : public ::testing::TestWithParam<FollowCase> {};

// The goal is the car's position plus the offset, (10, 10, 0). Speed is a plain fraction of the
// way per frame, held between 0 and 1: 0.5 reaches (5, 5, 0), 3 lands on the goal without
// overshooting, and -1 stays put.
TEST_P(CameraFollowSpeeds, CoversTheClampedFractionOfTheWayEachFrame) {
  TestWorld tw;
  Entity& car = tw->createEntity("Car");
  Entity& cam = tw->createEntity("Cam");
  auto& follow = cam.add<CameraFollow>();
  follow.playercar = &car;
  follow.offset = {0, 10, 0};
  follow.Speed = GetParam().speed;
  follow.stop = true;  // cleared on its first frame
  car.transform().setPosition({10, 0, 0});
  tw.step();
  const Vec3 p = cam.transform().position();
  EXPECT_NEAR(p.x, GetParam().expected.x, 1e-5);
  EXPECT_NEAR(p.y, GetParam().expected.y, 1e-5);
}

INSTANTIATE_TEST_SUITE_P(Speeds, CameraFollowSpeeds,
                         ::testing::Values(FollowCase{0.5f, {5, 5, 0}}, FollowCase{1.0f, {10, 10, 0}},
                                           FollowCase{3.0f, {10, 10, 0}}, FollowCase{0.0f, {0, 0, 0}},
                                           FollowCase{-1.0f, {0, 0, 0}}));

TEST(FrameRateAndCurve, SetTheAppAndTheShaderParameter) {
  TestWorld tw;
  Entity& e = tw->createEntity("Settings");
  auto& fr = e.add<FrameRate>();
  // Checked before any step, so FrameRate must do its work as soon as it is added. The curve
  // strength is written on every frame instead, which is why a later change also reaches the
  // shader.
  EXPECT_EQ(tw->app().swapInterval(), 0);
  EXPECT_EQ(tw->app().targetFps(), fr.frameRateVal);
  auto& curve = e.add<WorldCurver>();
  curve.curveStrength = 0.02f;
  tw.step();
  EXPECT_FLOAT_EQ(tw->renderSettings().globalFloat("_CurveStrength"), 0.02f);
  curve.curveStrength = 0.05f;
  tw.step();
  EXPECT_FLOAT_EQ(tw->renderSettings().globalFloat("_CurveStrength"), 0.05f);
}

}  // namespace
