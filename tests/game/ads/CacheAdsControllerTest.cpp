/*
 * Checks which ads the controller asks the second network for, and what it does with the events
 * that come back. Each test builds the shipped game scene with a simulated driver, then either
 * calls the controller or raises network events, and reads the result from the driver's recorded
 * calls, the coins, the analytics and the log. Calls made at start-up stay in the record, so tests
 * that compare later calls clear it first. Raised events are followed by a world step, so their
 * effects can be checked straight away.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/ads/CacheAdsController.h"
#include "sdk/secondnet/SecondNetDriver.h"
#include "support/GameScene.h"

using namespace hd;
using hd::sdk::AdLocation;
using hd::test::GameScene;

namespace {

// The shipped game scene with the second network under the test's control.
struct SecondNet {
  // Declared before the driver, which is built on this scene's world; members are destroyed in
  // reverse, so the world also outlives the driver.
  GameScene g;
  sdk::SecondNetDriver ads{g.world()};

  SecondNet() { ads.config().viewer = sdk::Viewer::Person; }

  // Dereferences the instance unchecked, so it may be used only while the controller exists.
  CacheAdsController& controller() { return *CacheAdsController::instance(g.world()); }
  Entity& homeButton() { return *g.flow().HomeReardBtn; }
  // Steps the world before returning, so the handlers have run by then and a callback may capture
  // the caller's locals by reference.
  void raise(std::function<void(sdk::SecondNetEvents&)> events) {
    ads.raise(std::move(events));
    g.tw().step();
  }
  std::vector<std::string> analytics() { return g.tw().analytics().names("engine"); }
  // Matches the whole recorded text, call name and location together, so the same call at another
  // location is not counted.
  long count(const std::string& call) { return std::count(ads.calls().begin(), ads.calls().end(), call); }
};

TEST(CacheAdsController, StartUpCachesThreeVideosInOrderThenTheInterstitial) {
  SecondNet n;
  ASSERT_TRUE(CacheAdsController::instance(n.g.world()));
  // Comparing the whole list fixes the order and also rules out extra calls.
  EXPECT_EQ(n.ads.calls(),
            (std::vector<std::string>{"cacheRewardedVideo Level Complete", "cacheRewardedVideo Game Over",
                                      "cacheRewardedVideo Default", "cacheInterstitial Default"}));
  auto& e = n.ads.events();
  auto& c = n.controller();
  // Exactly one subscription per handler: a second one would run it twice for one event, and a
  // completed video would pay double.
  EXPECT_EQ(e.didFailToLoadRewardedVideo.count(c, &CacheAdsController::didFailToLoadRewardedVideo), 1u);
  EXPECT_EQ(e.didCacheRewardedVideo.count(c, &CacheAdsController::didCacheRewardedVideo), 1u);
  EXPECT_EQ(e.didCloseRewardedVideo.count(c, &CacheAdsController::didCloseRewardedVideo), 1u);
  EXPECT_EQ(e.didCompleteRewardedVideo.count(c, &CacheAdsController::didCompleteRewardedVideo), 1u);
  EXPECT_EQ(e.didFailToLoadInterstitial.count(c, &CacheAdsController::didFailToLoadInterstitial), 1u);
  EXPECT_EQ(e.didCloseInterstitial.count(c, &CacheAdsController::didCloseInterstitial), 1u);
}

TEST(CacheAdsController, ALaterSceneLoadsCopyRemovesItselfAndTheFirstStaysSubscribed) {
  SecondNet n;
  // Kept as an address, to show later that the surviving instance is this same object and not a
  // replacement.
  CacheAdsController* first = &n.controller();
  n.ads.clearCalls();
  n.g.world().loadScene("game");
  // Gives the scene load and the copy's removal time to finish before the counts are taken.
  n.g.tw().step(3);

  EXPECT_EQ(CacheAdsController::instance(n.g.world()).get(), first);
  EXPECT_EQ(n.g.world().findAll<CacheAdsController>(true).size(), 1u) << "the copy's object is gone";
  EXPECT_TRUE(n.ads.calls().empty()) << "the copy caches nothing";
  // Counts all subscribers, not just the first controller's, so a handler left behind by the copy
  // would show up here.
  EXPECT_EQ(n.ads.events().didCompleteRewardedVideo.size(), 1u);

  // The survivor still pays, to the flow controller of the new scene.
  GameManager::of(n.g.world()).Coins = 0;
  n.raise([](auto& e) { e.didCompleteRewardedVideo.emit(AdLocation::defaultLocation(), 1); });
  EXPECT_EQ(GameManager::of(n.g.world()).Coins, 50);
}

// A completed video pays by location, compared by identity with the predefined ones.
TEST(CacheAdsController, RewardTable) {
  struct Case {
    // A pointer, because the controller tells locations apart by identity; a location copied into
    // the table would no longer be the predefined object.
    const AdLocation* location;
    int amount;
    int skipCoinPrice;
    int coinsAdded;
  };
  // Every row pays the flow controller's skip price. "level complete" in lower case is not the
  // predefined Level Complete, so it earns 50 here and not the level's coins.
  const std::vector<Case> coinCases = {
      {&AdLocation::defaultLocation(), 1, 50, 50},
      {&AdLocation::defaultLocation(), 10, 50, 50},  // the reported amount is not used
      {&AdLocation::named("level complete"), 1, 50, 50},
      {&AdLocation::named(""), 1, 80, 80},
  };
  for (const auto& c : coinCases) {
    SCOPED_TRACE("location \"" + c.location->name() + "\"");
    // A fresh scene for each row, so coins and analytics from one cannot carry over into the next.
    SecondNet n;
    n.g.flow().skipCoinPrice = c.skipCoinPrice;
    GameManager::of(n.g.world()).Coins = 100;
    // A level total unlike any price exposes a wrong branch: doubling would end at 112, where the
    // first row expects 150.
    GameManager::of(n.g.world()).CurrentLevelCoins = 12;
    const int loads = n.g.world().sceneLoads();
    n.raise([&](auto& e) { e.didCompleteRewardedVideo.emit(*c.location, c.amount); });
    EXPECT_EQ(GameManager::of(n.g.world()).Coins, 100 + c.coinsAdded);
    EXPECT_EQ(n.analytics().back(), "AdsWatched " + c.location->name());
    EXPECT_EQ(n.g.world().sceneLoads(), loads) << "no level change";
  }

  {
    SCOPED_TRACE("Level Complete doubles the level's coins");
    SecondNet n;
    GameManager::of(n.g.world()).Coins = 100;
    GameManager::of(n.g.world()).CurrentLevelCoins = 12;
    n.raise([](auto& e) { e.didCompleteRewardedVideo.emit(AdLocation::levelComplete(), 1); });
    // The level's 12 coins are added once more: 100 + 12 = 112. The skip price plays no part.
    EXPECT_EQ(GameManager::of(n.g.world()).Coins, 112);
    const auto names = n.analytics();
    ASSERT_GE(names.size(), 2u);
    // The order matters: the watched event is recorded first, then the one for the reward.
    EXPECT_EQ(names[names.size() - 2], "AdsWatched Level Complete");
    EXPECT_EQ(names.back(), "showRewardAds");
  }
  {
    SCOPED_TRACE("Game Over skips the level");
    SecondNet n;
    GameManager::of(n.g.world()).Coins = 100;
    // Level and load count are noted beforehand, since the test checks that each goes up by
    // exactly one. The coins must not move, as the skipped level is the whole reward.
    const int shown = GameManager::of(n.g.world()).displayPlayerLevel;
    const int loads = n.g.world().sceneLoads();
    n.raise([](auto& e) { e.didCompleteRewardedVideo.emit(AdLocation::gameOver(), 1); });
    EXPECT_EQ(GameManager::of(n.g.world()).Coins, 100);
    EXPECT_EQ(GameManager::of(n.g.world()).displayPlayerLevel, shown + 1);
    EXPECT_EQ(n.g.world().sceneLoads(), loads + 1) << "the next level is loaded";
    EXPECT_EQ(n.analytics().back(), "AdsWatched Game Over");
  }
}

TEST(CacheAdsController, FailuresAndClosesOfVideosCacheAgainAtDefault) {
  SecondNet n;
  n.ads.clearCalls();
  // The failure is at Level Complete, yet the new request goes to Default: the handler does not
  // retry the location that failed. The number is an arbitrary code, looked for in the log.
  n.raise([](auto& e) { e.didFailToLoadRewardedVideo.emit(AdLocation::levelComplete(), 1001); });
  EXPECT_EQ(n.ads.calls(), (std::vector<std::string>{"cacheRewardedVideo Default"}));
  EXPECT_TRUE(n.g.tw().log().contains("1001"));

  n.ads.clearCalls();
  n.raise([](auto& e) { e.didCloseRewardedVideo.emit(AdLocation::gameOver()); });
  EXPECT_EQ(n.ads.calls(), (std::vector<std::string>{"cacheRewardedVideo Default"}));
}

TEST(CacheAdsController, AFailedInterstitialIsAskedForAgainTenSecondsLater) {
  SecondNet n;
  n.ads.clearCalls();
  n.raise([](auto& e) { e.didFailToLoadInterstitial.emit(AdLocation::defaultLocation(), 1002); });
  EXPECT_TRUE(n.g.tw().log().contains("1002"));
  // 9.9 seconds stop just short of the ten-second delay, and the next 0.2 carry the clock past it.
  n.g.tw().stepSeconds(9.9);
  EXPECT_EQ(n.count("cacheInterstitial Default"), 0);
  n.g.tw().stepSeconds(0.2);
  EXPECT_EQ(n.count("cacheInterstitial Default"), 1);
  // Twenty more seconds would hold two further retries if the timer repeated.
  n.g.tw().stepSeconds(20);
  EXPECT_EQ(n.count("cacheInterstitial Default"), 1) << "one retry per failure";
}

TEST(CacheAdsController, AClosedInterstitialIsCachedAgainAtOnce) {
  SecondNet n;
  n.ads.clearCalls();
  n.raise([](auto& e) { e.didCloseInterstitial.emit(AdLocation::defaultLocation()); });
  // No time is stepped beyond the one step in `raise`, so this request does not go through the
  // ten-second delay.
  EXPECT_EQ(n.ads.calls(), (std::vector<std::string>{"cacheInterstitial Default"}));
}

TEST(CacheAdsController, OnlyAVideoCachedAtDefaultSwitchesTheHomeButtonOn) {
  SecondNet n;
  ASSERT_FALSE(n.homeButton().activeSelf());
  // Three near misses in one go: both other predefined locations, and one named "default" in lower
  // case, which is a different object from the predefined Default.
  n.raise([](auto& e) {
    e.didCacheRewardedVideo.emit(AdLocation::gameOver());
    e.didCacheRewardedVideo.emit(AdLocation::levelComplete());
    e.didCacheRewardedVideo.emit(AdLocation::named("default"));
  });
  EXPECT_FALSE(n.homeButton().activeSelf());
  n.raise([](auto& e) { e.didCacheRewardedVideo.emit(AdLocation::defaultLocation()); });
  EXPECT_TRUE(n.homeButton().activeSelf());
}

TEST(CacheAdsController, ShowingWhereNothingIsCachedCachesThereAndShowsOnceItIs) {
  SecondNet n;
  n.ads.clearCalls();
  n.controller().showRewardAds(AdLocation::gameOver());
  // The controller asks first and, on a no, requests a video for that same location. Nothing is
  // shown by this call.
  EXPECT_EQ(n.ads.calls(), (std::vector<std::string>{"hasRewardedVideo Game Over", "cacheRewardedVideo Game Over"}));
  EXPECT_FALSE(n.ads.showing());

  // Waits just past the simulated load time, so the video requested above has arrived.
  n.g.tw().stepSeconds(n.ads.config().loadSeconds + 0.1);
  ASSERT_TRUE(n.ads.rewardedCached(AdLocation::gameOver()));
  n.ads.clearCalls();
  n.controller().showRewardAds(AdLocation::gameOver());
  EXPECT_EQ(n.ads.calls(), (std::vector<std::string>{"hasRewardedVideo Game Over", "showRewardedVideo Game Over"}));
  EXPECT_TRUE(n.ads.showing());
}

TEST(CacheAdsController, TheInterstitialAndTheHomeVideoAreAskedForAtDefault) {
  SecondNet n;
  n.ads.clearCalls();
  n.controller().showInterstitial();
  EXPECT_EQ(n.ads.calls(), (std::vector<std::string>{"hasInterstitial Default", "cacheInterstitial Default"}));

  // Marks the ad as cached directly, which avoids waiting out the load time and leaves the query
  // as the only thing that changes the outcome.
  n.ads.setInterstitialCached(AdLocation::defaultLocation(), true);
  n.ads.clearCalls();
  n.controller().showInterstitial();
  EXPECT_EQ(n.ads.calls(), (std::vector<std::string>{"hasInterstitial Default", "showInterstitial Default"}));

  // False although start-up has already requested a video at Default: a request in progress does
  // not count as loaded.
  EXPECT_FALSE(n.controller().RewardedAdLoaded());
  n.ads.setRewardedCached(AdLocation::defaultLocation(), true);
  EXPECT_TRUE(n.controller().RewardedAdLoaded());
}

TEST(CacheAdsController, AVideoWatchedThroughTheSimulatedNetworkPaysAndIsReplaced) {
  SecondNet n;
  // Lets the requests made at start-up finish loading; this test needs no caching of its own.
  n.g.tw().stepSeconds(n.ads.config().loadSeconds + 0.1);
  EXPECT_TRUE(n.homeButton().activeSelf()) << "the home video is cached";
  GameManager::of(n.g.world()).Coins = 0;
  n.controller().showRewardAds(AdLocation::defaultLocation());
  ASSERT_TRUE(n.ads.watchToEnd());
  // Cleared after the video has ended but before the steps that deliver its events, so the only
  // request counted below is the one made in response to them.
  n.ads.clearCalls();
  n.g.tw().step(2);
  EXPECT_EQ(GameManager::of(n.g.world()).Coins, 50);
  EXPECT_EQ(n.analytics().back(), "AdsWatched Default");
  EXPECT_EQ(n.count("cacheRewardedVideo Default"), 1) << "the close caches the next one";
}

TEST(CacheAdsController, EventsWithoutAFlowControllerAreLoggedAndIgnored) {
  SecondNet n;
  // Removes the flow controller but leaves the ads controller subscribed, so its handlers still
  // run and find nobody to pay through.
  n.g.world().destroy(*n.g.world().find("GameFlow"));
  n.g.tw().step();
  ASSERT_FALSE(MainMenuScript::instance(n.g.world()));
  GameManager::of(n.g.world()).Coins = 7;
  // Emptied so that the message looked for below can only come from the events raised next.
  n.g.tw().log().clear();
  n.raise([](auto& e) {
    e.didCacheRewardedVideo.emit(AdLocation::defaultLocation());
    e.didCompleteRewardedVideo.emit(AdLocation::defaultLocation(), 1);
    // Game Over would normally skip the level and Default would pay coins, so both kinds of reward
    // are tried without a flow controller.
    e.didCompleteRewardedVideo.emit(AdLocation::gameOver(), 1);
  });
  EXPECT_EQ(GameManager::of(n.g.world()).Coins, 7);
  EXPECT_TRUE(n.g.tw().log().contains("no flow controller"));
}

}  // namespace
