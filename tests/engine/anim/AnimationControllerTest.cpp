#include "engine/anim/AnimationController.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/Popup.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace hd;
using hd::test::TestWorld;

namespace {

class AnimationControllerTest : public ::testing::Test {
protected:
  void SetUp() override {
    tw.write("scenes/s.json", R"({"objects": [{"name": "Panel", "components": [
      {"type": "CanvasGroup", "alpha": 0},
      {"type": "AnimationController", "initial": "idle",
       "states": [{"name": "idle"}, {"name": "PopupFader", "duration": 0.3, "alpha": [0, 1], "scale": [0.8, 1]},
                  {"name": "PopupFaderOut", "duration": 0.3, "alpha": [1, 0]}, {"name": "Open"}],
       "bools": [{"name": "isOpen", "value": false}],
       "transitions": [{"bool": "isOpen", "value": true, "to": "Open"}, {"bool": "isOpen", "value": false, "to": "idle"}]},
      {"type": "Popup"}]}]})");
    tw.load("s");
    tw.step();
    panel = tw->find("Panel");
    anim = panel->get<AnimationController>();
  }
  TestWorld tw;
  Entity* panel = nullptr;
  AnimationController* anim = nullptr;
};

TEST_F(AnimationControllerTest, PopupPlaysItsStatesWhichFadeAndScaleThePanel) {
  EXPECT_EQ(anim->currentState(), "idle");
  panel->get<Popup>()->OpenPopup();
  EXPECT_EQ(anim->currentState(), "PopupFader");
  EXPECT_FLOAT_EQ(panel->get<CanvasGroup>()->alpha, 0.0f);
  EXPECT_FLOAT_EQ(panel->transform().localScale.x, 0.8f);
  tw.stepSeconds(0.15);
  EXPECT_NEAR(panel->get<CanvasGroup>()->alpha, 0.5f, 1e-3);
  tw.stepSeconds(0.3);
  EXPECT_FLOAT_EQ(panel->get<CanvasGroup>()->alpha, 1.0f);
  EXPECT_FLOAT_EQ(panel->transform().localScale.x, 1.0f);
  EXPECT_TRUE(panel->activeSelf()) << "opening and closing leave the active flag alone";
  panel->get<Popup>()->ClosePopup();
  tw.stepSeconds(0.31);
  EXPECT_FLOAT_EQ(panel->get<CanvasGroup>()->alpha, 0.0f);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(AnimationControllerTest, BoolParametersSwitchStatesThroughTransitions) {
  anim->setBool("isOpen", true);
  EXPECT_TRUE(anim->getBool("isOpen"));
  EXPECT_EQ(anim->currentState(), "Open");
  const int plays = anim->plays();
  anim->setBool("isOpen", true);
  EXPECT_EQ(anim->plays(), plays) << "setting the same value again is no change";
  anim->setBool("isOpen", false);
  EXPECT_EQ(anim->currentState(), "idle");
}

TEST_F(AnimationControllerTest, UnknownStateIsLoggedAndChangesNothing) {
  anim->play("Nope");
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_TRUE(tw.log().contains("no animation state 'Nope'"));
}

TEST(AnimationControllerTurn, AStateTurnsItsObjectFromOneRotationToTheOther) {
  TestWorld tw;
  tw.write("scenes/s.json", R"({"objects": [{"name": "Barrier", "rotation": [0, 30, 0], "components": [
      {"type": "AnimationController", "initial": "Down",
       "states": [{"name": "Down"}, {"name": "Up", "duration": 0.5, "rotation": [[0, 0, 0], [0, 0, 80]]}]}]}]})");
  tw.load("s");
  tw.step(5);
  Entity& barrier = *tw->find("Barrier");
  EXPECT_LT(angleBetween(barrier.transform().localRotation, Quat::euler(0, 30, 0)), 0.1f) << "a state without a turn leaves it";
  barrier.get<AnimationController>()->play("Up");
  EXPECT_LT(angleBetween(barrier.transform().localRotation, Quat::identity()), 0.1f);
  tw.stepSeconds(0.25);
  EXPECT_NEAR(angleBetween(barrier.transform().localRotation, Quat::identity()), 40.0f, 0.5f);
  tw.stepSeconds(0.3);
  EXPECT_LT(angleBetween(barrier.transform().localRotation, Quat::euler(0, 0, 80)), 0.1f);
}

TEST(AnimationControllerTurn, ARotationNeedsAFromAndATo) {
  TestWorld tw;
  tw.write("scenes/s.json", R"({"objects": [{"name": "Barrier", "components": [
      {"type": "AnimationController", "states": [{"name": "Up", "rotation": [0, 0, 80]}]}]}]})");
  std::string error;
  EXPECT_FALSE(tw->loadSceneNow("s", &error));
  EXPECT_NE(error.find("rotation is [[x, y, z], [x, y, z]]"), std::string::npos) << error;
}

}  // namespace
