#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"
#include "game/garage/ShopManager.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace hd;
using hd::test::TestWorld;

TEST(GameManager, FreshInstallReadsDefaultsWithoutWritingAnything) {
  TestWorld tw;
  Store& store = tw->store();
  EXPECT_EQ(GameManager::Coins, 0);
  EXPECT_EQ(GameManager::playerLevel, 1);
  EXPECT_EQ(GameManager::displayPlayerLevel, 1);
  EXPECT_FALSE(GameManager::isLevelUpgraded100);
  EXPECT_TRUE(GameManager::isSoundOn);
  EXPECT_TRUE(GameManager::isMusicOn);
  EXPECT_FALSE(GameManager::isRated);
  for (const char* key : {"Coins", "lastUnlockedLevel", "displayPlayerLevel", "isLevelUpgraded_100", "isSoundOn",
                          "isMusicOn", "isRated"})
    EXPECT_FALSE(store.has(key)) << key;
}

TEST(GameManager, BooleansAreStoredAsOneAndZeroAndOnlyOneReadsTrue) {
  TestWorld tw;
  Store& store = tw->store();
  store.setInt("isSoundOn", 2);
  EXPECT_FALSE(GameManager::isSoundOn);
  store.setInt("isSoundOn", -1);
  EXPECT_FALSE(GameManager::isSoundOn);
  GameManager::isSoundOn = true;
  EXPECT_EQ(store.getInt("isSoundOn"), 1);
  GameManager::isRated = false;
  EXPECT_EQ(store.getInt("isRated", 7), 0);
  GameManager::isLevelUpgraded100 = true;
  EXPECT_EQ(store.getInt("isLevelUpgraded_100"), 1);
}

TEST(GameManager, PropertiesAreNeverCached) {
  TestWorld tw;
  GameManager::playerLevel = 4;
  tw->store().setInt("lastUnlockedLevel", 9);  // written behind the manager's back
  EXPECT_EQ(GameManager::playerLevel, 9);
  GameManager::Coins = -5;  // no clamping
  EXPECT_EQ(tw->store().getInt("Coins"), -5);
}

TEST(GameManager, CoinSetterStoresThenRefreshesBothCoinLabels) {
  TestWorld tw;
  tw.write("scenes/s.json", R"({"objects": [
    {"name": "Coin", "components": [{"type": "Label"}]},
    {"name": "ShopCoin", "components": [{"type": "Label"}]},
    {"name": "Flow", "components": [{"type": "MainMenuScript", "cointxt": "@Coin#Label"}]},
    {"name": "Shop", "components": [{"type": "ShopManager", "AvailableCoinsText": "@ShopCoin#Label"}]}
  ]})");
  tw.load("s");
  tw.step();
  GameManager::Coins = 37;
  EXPECT_EQ(tw->find("Coin")->get<Label>()->text, "37");
  EXPECT_EQ(tw->find("ShopCoin")->get<Label>()->text, "<sprite name=Coin> 37");
  GameManager::Coins += 2;
  EXPECT_EQ(tw->find("Coin")->get<Label>()->text, "39");

  // Without a garage there is nothing to refresh, and nothing breaks.
  tw->destroy(*tw->find("Shop"));
  tw.step();
  GameManager::Coins = 1;
  EXPECT_EQ(tw->find("Coin")->get<Label>()->text, "1");
  EXPECT_EQ(tw->find("ShopCoin")->get<Label>()->text, "<sprite name=Coin> 39");
}

TEST(GameManager, LogEventSendsToBothServicesAndTheLogInOrder) {
  TestWorld tw;
  GameManager::displayPlayerLevel = 7;
  GameManager::LogEvent("LEVEL_FAILED_" + std::to_string(GameManager::displayPlayerLevel));
  ASSERT_EQ(tw.analytics().events().size(), 2u);
  EXPECT_EQ(tw.analytics().events()[0], (sdk::AnalyticsCapture::Event{"engine", "LEVEL_FAILED_7"}));
  EXPECT_EQ(tw.analytics().events()[1], (sdk::AnalyticsCapture::Event{"second", "LEVEL_FAILED_7"}));
  EXPECT_EQ(tw.log().lines().back(), "LEVEL_FAILED_7");
}

TEST(GameManager, RunStateSurvivesSceneReloadsButNotARestart) {
  TestWorld tw;
  tw.write("scenes/s.json", R"({"objects": []})");
  tw.load("s");
  GameManager::adCount = 3;
  GameManager::isUnrated = true;
  tw->loadScene("s");
  tw.step(3);
  EXPECT_EQ(GameManager::adCount, 3);
  EXPECT_TRUE(GameManager::isUnrated);
  GameManager::resetRunState();  // what a new run of the app starts with
  EXPECT_EQ(GameManager::adCount, 0);
  EXPECT_FALSE(GameManager::isUnrated);
}
