/*
 * Checks that a RightCar keeps sliding along its own left whatever the game state, even after
 * touching an end mark has put its rigid body to sleep.
 */
#include <gtest/gtest.h>

#include "engine/physics/RigidBody.h"
#include "game/core/GameManager.h"
#include "game/hazards/HazardScene.h"
#include "game/hazards/RightCar.h"

using namespace hd;
using namespace hd::test;

namespace {

TEST(RightCar, SlidesAlongItsOwnLeftForEverAndOnlySleepsAtAnEndMark) {
  TestWorld tw;
  // Gravity is off because the distance checks include height and a falling slider would fail
  // them. Half a second at speed 6 gives the expected 3 units.
  writeScene(tw, "s",
             Json::array({{{"name", "Slider"},
                           {"rotation", vec({0, 90, 0})},
                           {"components", Json::array({{{"type", "RightCar"}, {"speed", 6}},
                                                       {{"type", "RigidBody"}, {"useGravity", false}},
                                                       {{"type", "BoxCollider"}}})}},
                          {{"name", "Stop"}, {"tag", "endmove"}}}));
  tw.load("s");
  tw.step();
  Entity& slider = *tw->find("Slider");
  const Vec3 at = slider.transform().position();
  tw.stepSeconds(0.5);
  // Turned a quarter to the right, its left is the world's +z.
  EXPECT_LT(distance(slider.transform().position(), at + Vec3{0, 0, 3}), 1e-3f);

  GameManager::of(tw.world()).isGameOver = true;
  GameManager::of(tw.world()).isGameComplete = true;
  // The contact is handed over directly, since "Stop" has no collider to run into. The body
  // sleeps, yet the slide goes on, so sleeping must not be taken for stopping.
  Contact c;
  c.other = tw->find("Stop");
  slider.get<RightCar>()->onCollisionBegin(c);
  EXPECT_TRUE(slider.get<RigidBody>()->isSleeping());
  const Vec3 later = slider.transform().position();
  tw.stepSeconds(0.5);
  EXPECT_LT(distance(slider.transform().position(), later + Vec3{0, 0, 3}), 1e-3f) << "whatever the game state";
}

}  // namespace
