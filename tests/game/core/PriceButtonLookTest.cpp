// The coin-price look of the shipped skip button: it follows the balance and the price
// as they change, with no frame in between, and never decides what a press does.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/PriceButtonLook.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

class SkipButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The crashed panel, and the skip button on it, is not made before the first crash.
    GameManager::of(g.world()).Coins = 1000;
    g.flow().GameOverPanelActive();
    ASSERT_NE(look(), nullptr);
    normal = image().color;
  }
  Entity& button() { return *g.world().find("Canvas/GameOverPanel/SkipButton"); }
  PriceButtonLook* look() { return button().get<PriceButtonLook>(); }
  Image& image() { return *button().get<Image>(); }
  std::string text() { return button().findChild("Text")->get<Label>()->text; }

  GameScene g{2};
  Color normal;
};

TEST_F(SkipButtonTest, TheBalanceRepaintsItAtTheWrite) {
  GameManager::of(g.world()).Coins = 200;
  EXPECT_EQ(image().color, normal);
  GameManager::of(g.world()).Coins -= 151;
  EXPECT_EQ(image().color, look()->disabledColor) << "49 of 50";
  GameManager::of(g.world()).Coins += 1;
  EXPECT_EQ(image().color, normal) << "exactly the price";
}

TEST_F(SkipButtonTest, ThePriceIsReadEachTimeThePanelOpensAndAnUnaffordablePressChangesNothing) {
  GameManager::of(g.world()).Coins = 30;
  EXPECT_EQ(text(), "SKIP  <sprite name=Coin> 50");
  g.flow().skipCoinPrice = 25;
  g.flow().GameOverPanelActive();
  EXPECT_EQ(text(), "SKIP  <sprite name=Coin> 25");
  EXPECT_EQ(image().color, normal);
  g.flow().skipCoinPrice = 40;
  g.flow().GameOverPanelActive();
  EXPECT_EQ(image().color, look()->disabledColor);

  const int level = GameManager::of(g.world()).displayPlayerLevel;
  button().get<Button>()->click();
  g.tw().step();
  EXPECT_EQ(GameManager::of(g.world()).Coins, 30);
  EXPECT_EQ(GameManager::of(g.world()).displayPlayerLevel, level);
}

TEST(PriceButtonLook, WithNoPriceItLooksPressableAndLeavesItsLabel) {
  GameScene g(1);
  Entity& select = *g.world().find("Canvas/GaragePanel/SelectButton");
  PriceButtonLook& look = *select.get<PriceButtonLook>();
  Image& image = *select.get<Image>();
  const Color normal = image.color;
  GameManager::of(g.world()).Coins = 0;
  look.setPrice(10);
  EXPECT_EQ(image.color, look.disabledColor);
  look.setPrice(std::nullopt);
  EXPECT_EQ(image.color, normal);
  EXPECT_TRUE(look.affordable());
}

}  // namespace
