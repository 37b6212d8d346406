/*
 * Checks the manager that the game uses for saved values and for state lasting one run. Saved
 * values such as coins, level and switches go straight to the world's store on each access, and
 * setting the coins also refreshes the labels held by the flow and garage scripts. Run state such
 * as adCount, isUnrated and isGameOver belongs to the world: it outlives scene loads and starts
 * again in a new world. Tests use their own worlds, with small scenes written on the spot where
 * labels or scripts are needed.
 */
#include <gtest/gtest.h>

#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"
#include "game/garage/ShopManager.h"
#include "support/TestWorld.h"

using namespace hd;
using hd::test::TestWorld;

TEST(GameManager, FreshInstallReadsDefaultsWithoutWritingAnything) {
  TestWorld tw;
  Store& store = tw->store();
  EXPECT_EQ(GameManager::of(tw.world()).Coins, 0);
  EXPECT_EQ(GameManager::of(tw.world()).playerLevel, 1);
  EXPECT_EQ(GameManager::of(tw.world()).displayPlayerLevel, 1);
  EXPECT_FALSE(GameManager::of(tw.world()).isLevelUpgraded100);
  EXPECT_TRUE(GameManager::of(tw.world()).isSoundOn);
  EXPECT_TRUE(GameManager::of(tw.world()).isMusicOn);
  EXPECT_FALSE(GameManager::of(tw.world()).isRated);
  // Reading must not store the default. Some keys differ from the property names: playerLevel is
  // saved as lastUnlockedLevel, and isLevelUpgraded100 as isLevelUpgraded_100.
  for (const char* key :
       {"Coins", "lastUnlockedLevel", "displayPlayerLevel", "isLevelUpgraded_100", "isSoundOn", "isMusicOn", "isRated"})
    EXPECT_FALSE(store.has(key)) << key;
}

TEST(GameManager, BooleansAreStoredAsOneAndZeroAndOnlyOneReadsTrue) {
  TestWorld tw;
  Store& store = tw->store();
  // Non-zero is not enough: 2 and -1 both read as false.
  store.setInt("isSoundOn", 2);
  EXPECT_FALSE(GameManager::of(tw.world()).isSoundOn);
  store.setInt("isSoundOn", -1);
  EXPECT_FALSE(GameManager::of(tw.world()).isSoundOn);
  GameManager::of(tw.world()).isSoundOn = true;
  EXPECT_EQ(store.getInt("isSoundOn"), 1);
  GameManager::of(tw.world()).isRated = false;
  // The fallback of 7 tells a stored 0 from a missing key, which would return 7.
  EXPECT_EQ(store.getInt("isRated", 7), 0);
  GameManager::of(tw.world()).isLevelUpgraded100 = true;
  EXPECT_EQ(store.getInt("isLevelUpgraded_100"), 1);
}

TEST(GameManager, PropertiesAreNeverCached) {
  TestWorld tw;
  GameManager::of(tw.world()).playerLevel = 4;
  tw->store().setInt("lastUnlockedLevel", 9);  // written behind the manager's back
  EXPECT_EQ(GameManager::of(tw.world()).playerLevel, 9);
  GameManager::of(tw.world()).Coins = -5;  // no clamping
  EXPECT_EQ(tw->store().getInt("Coins"), -5);
}

TEST(GameManager, SumsStopAtTheEndsOfTheStoredRangeInsteadOfWrapping) {
  TestWorld tw;
  // A const reference can still be assigned, because the handle writes to the store and does not
  // change itself.
  const StoredInt& coins = GameManager::of(tw.world()).Coins;
  coins = 2147483647;
  coins += 1;
  EXPECT_EQ(coins, 2147483647);
  coins += 2147483647;
  EXPECT_EQ(coins, 2147483647);
  // The limit leaves an ordinary number behind: 2147483647 - 47 is 2147483600.
  coins -= 47;
  EXPECT_EQ(coins, 2147483600);
  coins = -2147483647;
  coins -= 5;
  // Written as a subtraction because 2147483648 does not fit in an int, so the smallest value has
  // no direct int literal.
  EXPECT_EQ(coins, -2147483647 - 1);
  // The smallest int has no positive counterpart, so this cannot be done by negating it in int and
  // adding. In full, -2147483648 + 2147483648 gives 0.
  coins -= -2147483647 - 1;  // taking the smallest away adds it in full
  EXPECT_EQ(coins, 0);
}

TEST(GameManager, CoinSetterStoresThenRefreshesBothCoinLabels) {
  TestWorld tw;
  // The two scripts refer to labels on other objects, which is how one coin change reaches both
  // texts.
  tw.write("scenes/s.json", R"({"objects": [
    {"name": "Coin", "components": [{"type": "Label"}]},
    {"name": "ShopCoin", "components": [{"type": "Label"}]},
    {"name": "Flow", "components": [{"type": "MainMenuScript", "cointxt": "@Coin#Label"}]},
    {"name": "Shop", "components": [{"type": "ShopManager", "AvailableCoinsText": "@ShopCoin#Label"}]}
  ]})");
  tw.load("s");
  tw.step();
  GameManager::of(tw.world()).Coins = 37;
  EXPECT_EQ(tw->find("Coin")->get<Label>()->text, "37");
  EXPECT_EQ(tw->find("ShopCoin")->get<Label>()->text, "<sprite name=Coin> 37");
  // The compound form must refresh the labels as plain assignment does, again without a frame in
  // between.
  GameManager::of(tw.world()).Coins += 2;
  EXPECT_EQ(tw->find("Coin")->get<Label>()->text, "39");

  // Without a garage there is nothing to refresh, and nothing breaks.
  tw->destroy(*tw->find("Shop"));
  tw.step();
  GameManager::of(tw.world()).Coins = 1;
  EXPECT_EQ(tw->find("Coin")->get<Label>()->text, "1");
  // The label object still exists, but the script that updated it is gone, so it keeps the last
  // text.
  EXPECT_EQ(tw->find("ShopCoin")->get<Label>()->text, "<sprite name=Coin> 39");
}

TEST(GameManager, LogEventSendsToBothServicesAndTheLogInOrder) {
  TestWorld tw;
  GameManager::of(tw.world()).displayPlayerLevel = 7;
  GameManager::LogEvent("LEVEL_FAILED_" + std::to_string(GameManager::of(tw.world()).displayPlayerLevel));
  // Fatal, because the next lines index the two events.
  ASSERT_EQ(tw.analytics().events().size(), 2u);
  EXPECT_EQ(tw.analytics().events()[0], (sdk::AnalyticsCapture::Event{"engine", "LEVEL_FAILED_7"}));
  EXPECT_EQ(tw.analytics().events()[1], (sdk::AnalyticsCapture::Event{"second", "LEVEL_FAILED_7"}));
  EXPECT_EQ(tw.log().lines().back(), "LEVEL_FAILED_7");
}

TEST(GameManager, RunStateSurvivesSceneReloadsButNotARestart) {
  TestWorld tw;
  tw.write("scenes/s.json", R"({"objects": []})");
  tw.load("s");
  GameManager::of(tw.world()).adCount = 3;
  GameManager::of(tw.world()).isUnrated = true;
  tw->loadScene("s");
  tw.step(3);
  EXPECT_EQ(GameManager::of(tw.world()).adCount, 3);
  EXPECT_TRUE(GameManager::of(tw.world()).isUnrated);
  // Built while the first world is still alive, so the zero count comes from separate state and
  // not from a cleanup.
  TestWorld next;  // a new run of the app
  EXPECT_EQ(GameManager::of(next.world()).adCount, 0);
  EXPECT_FALSE(GameManager::of(next.world()).isUnrated);
}

TEST(GameManager, EachWorldHasItsOwnRunStateStoreAndHandles) {
  TestWorld first;
  first.write("scenes/s.json", R"({"objects": [{"name": "Flow", "components": [{"type": "MainMenuScript"}]}]})");
  first.load("s");
  first.step();
  GameManager::of(first.world()).isGameOver = true;
  GameManager::of(first.world()).Coins = 30;

  TestWorld second;
  EXPECT_FALSE(GameManager::of(second.world()).isGameOver);
  EXPECT_EQ(GameManager::of(second.world()).Coins, 0);
  // The script handle is looked up per world: a process-wide one would return the first world's
  // script here.
  EXPECT_FALSE(MainMenuScript::instance(second.world()));
  ASSERT_TRUE(MainMenuScript::instance(first.world()));
  EXPECT_EQ(&GameManager::of(first.world()), &GameManager::of(first.world())) << "one per world";
}
