/*
 * Moves a car and checks where a camera rig following it ends up. Each test begins with a freshly
 * loaded scene, changes the car or the rig, then steps the world or snaps and reads the transform
 * back. The rig is loaded at the car's position plus the offset, so it starts at rest.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/RenderSettings.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

class CameraRigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.write("scenes/main.json", R"({"objects": [
      {"name": "Car", "position": [0, 0, 0]},
      {"name": "Rig", "position": [0, 5, -5], "components": [
        {"type": "CameraRig", "follow": "@Car", "offset": [0, 5, -5], "damping": 0.1},
        {"type": "Camera"}]}]})");
    tw.load("main");
    car = tw->find("Car");
    rig = tw->find("Rig");
  }
  TestWorld tw;
  Entity* car = nullptr;
  Entity* rig = nullptr;
};

TEST_F(CameraRigTest, TheRigEasesOntoItsTargetPlusTheOffset) {
  car->transform().setPosition({0, 0, 20});
  tw.step();
  // One step must get the rig moving without arriving: the goal is 20 - 5 = 15, the start -5.
  const float firstStep = rig->transform().position().z;
  EXPECT_GT(firstStep, -5.0f);
  EXPECT_LT(firstStep, 15.0f);
  tw.stepSeconds(1.5);
  EXPECT_NEAR(rig->transform().position().z, 15.0f, 0.01f);
  EXPECT_NEAR(rig->transform().position().y, 5.0f, 0.01f);
}

TEST_F(CameraRigTest, ClearingTheFollowTargetLeavesTheRigWhereItIs) {
  rig->get<CameraRig>()->follow = nullptr;
  car->transform().setPosition({0, 0, 50});
  tw.stepSeconds(1);
  EXPECT_EQ(rig->transform().position(), (Vec3{0, 5, -5}));
}

TEST_F(CameraRigTest, SnapPutsTheRigOnTheTargetAtOnce) {
  car->transform().setPosition({3, 0, 30});
  rig->get<CameraRig>()->snap();
  // No step is run, so snap alone must give {3, 0, 30} + {0, 5, -5}.
  EXPECT_EQ(rig->transform().position(), (Vec3{3, 5, 25}));
}

TEST_F(CameraRigTest, TheBackgroundIsTheFogColourUntilTheCameraSetsItsOwn) {
  Camera* cam = Camera::main(tw.world());
  ASSERT_NE(cam, nullptr);
  tw->renderSettings().setFogColor({0.2f, 0.3f, 0.4f, 0.5f});
  // The fog's alpha of 0.5 is not taken over; the background is opaque.
  EXPECT_EQ(cam->backgroundColor(), (Color{0.2f, 0.3f, 0.4f, 1}));
  cam->clearColor = {1, 0, 0, 1};
  EXPECT_EQ(cam->backgroundColor(), (Color{1, 0, 0, 1}));
  // The camera sits on the rig's entity, so switching that off leaves no main camera.
  rig->setActive(false);
  EXPECT_EQ(Camera::main(tw.world()), nullptr);
}

}  // namespace

namespace {

TEST_F(CameraRigTest, TurningWithTheTargetSwingsTheOffsetAndTheViewRoundItsHeading) {
  auto* rig3 = rig->get<CameraRig>();
  rig3->turnWithTarget = true;
  car->transform().setEulerAngles({0, 90, 0});  // now facing +x
  tw.stepSeconds(3);
  const Vec3 p = rig->transform().position();
  EXPECT_NEAR(p.x, -5.0f, 0.05f);  // behind the car is now -x
  EXPECT_NEAR(p.z, 0.0f, 0.05f);
  EXPECT_NEAR(rig->transform().forward().x, 1.0f, 0.01f);
}

}  // namespace
