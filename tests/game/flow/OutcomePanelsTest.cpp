// How the outcome panels come up over the level: the crash is seen before the crashed
// panel, the HUD goes under both panels, and the skip button tells its price.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

TEST(OutcomePanels, TheCrashedPanelFadesInABeatAfterTheImpactAndTheHudGoes) {
  GameScene g(2);
  g.pressPlay();
  g.holdUntilOutcome();
  // Holding all the way on level 2 ends in a crash, while the same drive on level 1 completes it.
  ASSERT_TRUE(GameManager::of(g.world()).isGameOver);
  Entity& panel = *g.flow().gameoverpanel;
  ASSERT_TRUE(panel.activeSelf()) << "the flow's steps are unchanged: the panel is up at once";
  EXPECT_FALSE(g.flow().hudpanel->activeSelf());
  auto& group = *panel.get<CanvasGroup>();
  // The panel is active but fully transparent. It is still at 0 after 0.6 seconds and at 1 after
  // 1.2, so the whole fade lies between those two moments.
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  g.tw().stepSeconds(0.6);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f) << "the impact and the tumble come first";
  g.tw().stepSeconds(0.6);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
}

TEST(OutcomePanels, TheHudGoesUnderTheLevelCompletePanel) {
  GameScene g(1);
  g.pressPlay();
  g.holdUntilOutcome();
  ASSERT_TRUE(GameManager::of(g.world()).isGameComplete);
  EXPECT_FALSE(g.flow().hudpanel->activeSelf());
}

TEST(OutcomePanels, TheSkipButtonShowsThePriceFromDataAndGreysWhenShort) {
  GameScene g(2);
  // Set before the run, so the label can show 35 only by reading this field.
  g.flow().skipCoinPrice = 35;
  g.pressPlay();
  g.holdUntilOutcome();
  ASSERT_TRUE(GameManager::of(g.world()).isGameOver);
  Entity& skip = *g.world().find("Canvas/GameOverPanel/SkipButton");
  auto& image = *skip.get<Image>();
  // One coin below the price, then exactly the price: 34 greys the button and 35 does not.
  GameManager::of(g.world()).Coins = 34;
  g.tw().step();
  EXPECT_EQ(skip.findChild("Text")->get<Label>()->text, "SKIP  <sprite name=Coin> 35");
  // A copy, since image refers to the live component and its colour is about to change.
  const Color shortColor = image.color;
  GameManager::of(g.world()).Coins = 35;
  g.tw().step();
  EXPECT_NE(image.color, shortColor) << "enough coins: it looks pressable";
}

}  // namespace
