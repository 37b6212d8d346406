#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Template.h"
#include "game/core/GameManager.h"
#include "support/TestWorld.h"

using namespace hd;
using hd::test::TestWorld;

namespace {

// The shipped signal a level places by its template: dark and silent while idle, its
// lamps in turn and its bell while a train comes, silent again under the outcome panels.
TEST(CrossingSignal, ItBlinksAndRingsOnlyWhileAlertingAndFallsSilentAtTheOutcome) {
  auto tw = TestWorld::withShippedContent();
  auto& game = GameManager::of(tw->world());
  Template* t = tw->world().assets().get<Template>("RailSignal");
  ASSERT_NE(t, nullptr);
  Entity* signal = tw->world().spawn(*t);
  tw->step();
  auto& bell = *signal->get<AudioSource>();
  Entity* left = signal->findChild("Model/LightLeftOn");
  Entity* right = signal->findChild("Model/LightRightOn");
  ASSERT_TRUE(left && right);
  EXPECT_FALSE(bell.isPlaying()) << "no bell while no train is near";
  EXPECT_FALSE(left->activeSelf() || right->activeSelf());

  signal->get<AnimationController>()->play("CrossingAlert");
  EXPECT_TRUE(bell.isPlaying());
  bool leftLit = false, rightLit = false, both = false;
  for (int i = 0; i < 300; ++i) {
    tw->step();
    leftLit |= left->activeSelf();
    rightLit |= right->activeSelf();
    both |= left->activeSelf() && right->activeSelf();
  }
  EXPECT_TRUE(leftLit && rightLit);
  EXPECT_FALSE(both) << "the lamps take turns";

  game.isGameOver = true;
  tw->step();
  EXPECT_TRUE(bell.mute) << "silent under the crashed panel";
  game.isGameOver = false;

  signal->get<AnimationController>()->play("idle");
  EXPECT_FALSE(bell.isPlaying());
}

}  // namespace
