/*
 * Runs the shipped game scene against a simulated mediation network and checks both directions:
 * what the ad script asks of the network, and what the network's events do to coins, level, home
 * button and log. Tests start from a fresh scene, because balance, analytics, log and recorded
 * calls are shared by everything in one world. The network's calls are compared as exact lists, so
 * start-up calls are cleared first where a test looks at later ones. Rewards arrive either as
 * events raised with a chosen placement or by playing a simulated video to its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "game/ads/MediationAdsScript.h"
#include "sdk/mediation/MediationDriver.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

// The shipped game scene with the mediation network under the test's control: the test
// plays the viewer, and the start-up calls are already made.
struct Mediation {
  // The scene has to be declared before the driver, which is built from its world; destruction
  // runs the other way round, so the driver goes while that world still exists.
  GameScene g;
  sdk::MediationDriver ads{g.world()};

  Mediation() { ads.config().viewer = sdk::Viewer::Person; }

  // Looked up on each use because a scene load replaces the script. The result is dereferenced
  // unchecked, so a live script is a precondition.
  MediationAdsScript& script() { return *MediationAdsScript::instance(g.world()); }
  Entity& homeButton() { return *g.flow().HomeReardBtn; }
  // One frame is stepped after the events are handed over, so callers can assert on the effects
  // straight away.
  void raise(std::function<void(sdk::MediationEvents&)> events) {
    ads.raise(std::move(events));
    g.tw().step();
  }
  void reward(std::string placement, int amount = 1) {
    // Captured by value, so the placement and amount live inside the callable and do not depend on
    // this call's parameters.
    raise([=](auto& e) { e.rewardedVideoAdRewarded.emit({placement, "Coins", amount}); });
  }
  // Events are sent to two analytics services; reading one of them gives each event once, which
  // lets tests index from the end of the list.
  std::vector<std::string> analytics() { return g.tw().analytics().names("engine"); }
};

TEST(MediationAdsScript, StartUpRegistersAndInitialisesInOrderWithTheKeyFromSettings) {
  Mediation m;
  ASSERT_TRUE(MediationAdsScript::instance(m.g.world()));
  EXPECT_EQ(MediationAdsScript::appKey(m.g.world()), m.g.world().settings().getString("mediationAppKey"));
  EXPECT_EQ(MediationAdsScript::appKey(m.g.world()).size(), 8u);
  // Comparing the whole list pins the order and also fails on an extra call, such as a second
  // initialisation.
  EXPECT_EQ(m.ads.calls(), (std::vector<std::string>{"setClientSideCallbacks true", "advertiserId",
                                                     "init " + MediationAdsScript::appKey(m.g.world()),
                                                     "validateIntegration", "loadInterstitial"}));
  for (const auto& call : m.ads.calls()) EXPECT_EQ(call.find(MediationAdsScript::uniqueUserId), std::string::npos);
  EXPECT_EQ(MediationAdsScript::uniqueUserId.size(), 13u);
}

TEST(MediationAdsScript, EachSceneLoadStartsTheSdkAgainAndRegistersTheNewScript) {
  Mediation m;
  // A Ref, not the address: the new script may well be given the old one's memory.
  const Ref<MediationAdsScript> first = &m.script();
  // Without this, front() below would find the first scene's start-up call and pass even if the
  // new script had made none.
  m.ads.clearCalls();
  m.g.world().loadScene("game");
  m.g.tw().step(2);
  EXPECT_FALSE(first);
  ASSERT_TRUE(MediationAdsScript::instance(m.g.world()));
  EXPECT_EQ(m.ads.calls().front(), "setClientSideCallbacks true");
  // A count of 2 would mean the old script's handler was still subscribed beside the new one.
  EXPECT_EQ(m.ads.events().rewardedVideoAdRewarded.size(), 1u) << "the old script's handlers went with it";
}

// Handlers are counted by script object and member function together, so two scripts listening to
// the same events can be told apart.
TEST(MediationAdsScript, DisablingDropsExactlyItsOwnFifteenHandlers) {
  Mediation m;
  auto& e = m.ads.events();
  using M = MediationAdsScript;
  // Another listener on the same events must keep its handlers.
  Entity& other = m.g.world().createEntity("OtherListener");
  // Adding the component subscribes it at once: its counts are checked below without a frame in
  // between. The scene's script must also stay the one that script() returns, or the checks after
  // disabling would contradict each other.
  auto& second = other.add<MediationAdsScript>();

  // Reads the live subscriptions anew on each call, one slot per event in a fixed order, so the
  // index of a mismatch tells which event is wrong. A handler added to the script needs a line
  // here and a larger size in the expected vectors.
  const auto counts = [&](const MediationAdsScript& s) {
    return std::vector<std::size_t>{
        e.rewardedVideoAdOpened.count(s, &M::RewardedVideoAdOpenedEvent),
        e.rewardedVideoAdClosed.count(s, &M::RewardedVideoAdClosedEvent),
        e.rewardedVideoAvailabilityChanged.count(s, &M::RewardedVideoAvailabilityChangedEvent),
        e.rewardedVideoAdStarted.count(s, &M::RewardedVideoAdStartedEvent),
        e.rewardedVideoAdEnded.count(s, &M::RewardedVideoAdEndedEvent),
        e.rewardedVideoAdRewarded.count(s, &M::RewardedVideoAdRewardedEvent),
        e.rewardedVideoAdShowFailed.count(s, &M::RewardedVideoAdShowFailedEvent),
        e.rewardedVideoAdClicked.count(s, &M::RewardedVideoAdClickedEvent),
        e.interstitialAdReady.count(s, &M::InterstitialAdReadyEvent),
        e.interstitialAdLoadFailed.count(s, &M::InterstitialAdLoadFailedEvent),
        e.interstitialAdShowSucceeded.count(s, &M::InterstitialAdShowSucceededEvent),
        e.interstitialAdShowFailed.count(s, &M::InterstitialAdShowFailedEvent),
        e.interstitialAdClicked.count(s, &M::InterstitialAdClickedEvent),
        e.interstitialAdOpened.count(s, &M::InterstitialAdOpenedEvent),
        e.interstitialAdClosed.count(s, &M::InterstitialAdClosedEvent),
    };
  };
  // The round brackets matter: (15, 1) makes fifteen ones, while {15, 1} would make a two-element
  // list.
  const std::vector<std::size_t> once(15, 1), none(15, 0);
  EXPECT_EQ(counts(m.script()), once);
  EXPECT_EQ(counts(second), once);

  m.script().setEnabled(false);
  EXPECT_EQ(counts(m.script()), none);
  EXPECT_EQ(counts(second), once);

  m.script().setEnabled(true);
  EXPECT_EQ(counts(m.script()), once) << "enabled again: subscribed once, not twice";
}

// What a reward pays follows from the placement name alone, compared exactly.
TEST(MediationAdsScript, RewardTable) {
  struct Case {
    std::string placement;
    int amount;
    int skipCoinPrice;
    int coinsAdded;
  };
  // Any placement other than the exact strings "LevelComplete" and "GameOver" pays the flow's
  // skipCoinPrice. Wrong case and an empty name therefore pay 50, and an amount of 10 still pays
  // 50.
  const std::vector<Case> coinCases = {
      {"Default", 1, 50, 50},  {"", 1, 50, 50},         {"levelcomplete", 1, 50, 50},
      {"GAMEOVER", 1, 50, 50}, {"Default", 10, 50, 50},  // the record's amount is the service's business
      {"Home", 1, 70, 70},                               // the price set in the scene
  };
  for (const auto& c : coinCases) {
    SCOPED_TRACE("placement \"" + c.placement + "\"");
    Mediation m;
    m.g.flow().skipCoinPrice = c.skipCoinPrice;
    GameManager::of(m.g.world()).Coins = 100;
    // The level's 12 coins differ from the prices, so a wrong branch shows in the balance: 100
    // becomes 150 by price but 112 by the level's coins.
    GameManager::of(m.g.world()).CurrentLevelCoins = 12;
    // Compared as a difference, because the scene has already been loaded by the time the case
    // starts.
    const int loads = m.g.world().sceneLoads();
    m.reward(c.placement, c.amount);
    EXPECT_EQ(GameManager::of(m.g.world()).Coins, 100 + c.coinsAdded);
    EXPECT_EQ(m.analytics().back(), "AdsWatched_" + c.placement);
    EXPECT_EQ(m.g.world().sceneLoads(), loads) << "no level change";
  }

  {
    SCOPED_TRACE("LevelComplete doubles the level's coins");
    Mediation m;
    GameManager::of(m.g.world()).Coins = 100;
    GameManager::of(m.g.world()).CurrentLevelCoins = 12;
    // 100 + 12 gives 112; paying the record's amount of 10 would give 110 instead.
    m.reward("LevelComplete", 10);
    EXPECT_EQ(GameManager::of(m.g.world()).Coins, 112);
    const auto names = m.analytics();
    // Guards the index below: size() is unsigned, so subtracting 2 from a shorter list would wrap
    // to a huge number.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], "AdsWatched_LevelComplete") << "the event comes before the payout";
    EXPECT_EQ(names.back(), "showRewardAds");
  }
  {
    SCOPED_TRACE("GameOver skips the level");
    Mediation m;
    GameManager::of(m.g.world()).Coins = 100;
    // Skipping is checked by the displayed level rising by one and one more scene load, with the
    // balance left at 100.
    const int shown = GameManager::of(m.g.world()).displayPlayerLevel;
    const int loads = m.g.world().sceneLoads();
    m.reward("GameOver");
    EXPECT_EQ(GameManager::of(m.g.world()).Coins, 100);
    EXPECT_EQ(GameManager::of(m.g.world()).displayPlayerLevel, shown + 1);
    EXPECT_EQ(m.g.world().sceneLoads(), loads + 1) << "the next level is loaded";
    EXPECT_EQ(m.analytics().back(), "AdsWatched_GameOver");
  }
}

TEST(MediationAdsScript, AWatchedVideoPaysThroughTheSimulatedNetwork) {
  Mediation m;
  GameManager::of(m.g.world()).Coins = 0;
  // Runs slightly past the simulated load time, so a video is available when the show is
  // requested.
  m.g.tw().stepSeconds(m.ads.config().loadSeconds + 0.1);
  m.script().ShowRewardedAds("Default");
  m.g.tw().step();
  ASSERT_TRUE(m.ads.watchToEnd());
  m.g.tw().step(2);
  // The price is not set in this test, so the 50 comes from the scene itself.
  EXPECT_EQ(GameManager::of(m.g.world()).Coins, 50);
  EXPECT_EQ(m.analytics().back(), "AdsWatched_Default");
}

TEST(MediationAdsScript, ARewardedVideoIsShownOnlyWhenAvailableAndNeverLoadedHere) {
  Mediation m;
  m.ads.setRewardedAvailable(false);
  // The frame comes before clearCalls(), so calls made in response to the availability change stay
  // out of the list compared below.
  m.g.tw().step();
  m.ads.clearCalls();
  m.script().ShowRewardedAds("GameOver");
  EXPECT_EQ(m.ads.calls(), (std::vector<std::string>{"isRewardedVideoAvailable"}));

  m.ads.setRewardedAvailable(true);
  m.g.tw().step();
  m.ads.clearCalls();
  m.script().ShowRewardedAds("GameOver");
  EXPECT_EQ(m.ads.calls(), (std::vector<std::string>{"isRewardedVideoAvailable", "showRewardedVideo GameOver"}));
}

TEST(MediationAdsScript, InterstitialsGoToOnePlacementAndAreLoadedWhenNoneIsReady) {
  Mediation m;
  m.ads.clearCalls();
  m.ads.setInterstitialReady(false);
  // With nothing ready the request ends in a load and no show, so the caller has to ask again
  // later.
  m.script().showInterstitial("LevelComplete");
  EXPECT_EQ(m.ads.calls(), (std::vector<std::string>{"isInterstitialReady", "loadInterstitial"}));

  m.ads.clearCalls();
  m.ads.setInterstitialReady(true);
  m.script().showInterstitial("LevelComplete");
  // The caller's "LevelComplete" is not passed on; the show goes to DefaultInterstitial.
  EXPECT_EQ(m.ads.calls(), (std::vector<std::string>{"isInterstitialReady", "showInterstitial DefaultInterstitial"}));

  m.ads.clearCalls();
  m.raise([](auto& e) { e.interstitialAdLoadFailed.emit({1001, "No fill"}); });
  EXPECT_TRUE(m.ads.calls().empty()) << "a failed load is not retried";
  // Closing an interstitial is what loads the next one. After a failed load, a later show request
  // can start another.
  m.raise([](auto& e) { e.interstitialAdClosed.emit(); });
  EXPECT_EQ(m.ads.calls(), (std::vector<std::string>{"loadInterstitial"}));
}

TEST(MediationAdsScript, AvailabilityOnlyEverSwitchesTheHomeButtonOn) {
  Mediation m;
  ASSERT_FALSE(m.homeButton().activeSelf());
  m.raise([](auto& e) { e.rewardedVideoAvailabilityChanged.emit(false); });
  EXPECT_FALSE(m.homeButton().activeSelf());
  m.raise([](auto& e) { e.rewardedVideoAvailabilityChanged.emit(true); });
  EXPECT_TRUE(m.homeButton().activeSelf());
  // Sent after the button is on: a handler that copied the flag to the button would pass the first
  // two checks and fail here.
  m.raise([](auto& e) { e.rewardedVideoAvailabilityChanged.emit(false); });
  EXPECT_TRUE(m.homeButton().activeSelf());
}

TEST(MediationAdsScript, FailuresAndClicksOnlyWriteTheLog) {
  Mediation m;
  GameManager::of(m.g.world()).Coins = 5;
  m.raise([](auto& e) {
    e.rewardedVideoAdShowFailed.emit({1003, "no rewarded video is available"});
    // The reward record names Gems, so finding that word in the log shows that the click's own
    // data was written. Paying its amount of 3 would move the balance from 5 to 8.
    e.rewardedVideoAdClicked.emit({"Default", "Gems", 3});
  });
  EXPECT_TRUE(m.g.tw().log().contains("1003"));
  EXPECT_TRUE(m.g.tw().log().contains("no rewarded video is available"));
  EXPECT_TRUE(m.g.tw().log().contains("Gems"));
  EXPECT_EQ(GameManager::of(m.g.world()).Coins, 5);
}

TEST(MediationAdsScript, PauseAndResumeArePassedOn) {
  Mediation m;
  m.ads.clearCalls();
  m.g.world().appPause(true);
  m.g.world().appPause(false);
  // Both calls are expected without stepping a frame, in the order the app paused and resumed.
  EXPECT_EQ(m.ads.calls(), (std::vector<std::string>{"onApplicationPause true", "onApplicationPause false"}));
  EXPECT_FALSE(m.ads.network().paused());
}

TEST(MediationAdsScript, EventsWithoutAFlowControllerAreLoggedAndIgnored) {
  Mediation m;
  m.g.world().destroy(*m.g.world().find("GameFlow"));
  // The destroyed flow object is gone only after a frame; the next assertion makes sure of it.
  m.g.tw().step();
  ASSERT_FALSE(MainMenuScript::instance(m.g.world()));
  GameManager::of(m.g.world()).Coins = 7;
  m.g.tw().log().clear();
  // Covers the three handlers' paths that need the flow: the home button, the price payout and the
  // doubled level coins. The balance must stay at 7.
  m.raise([](auto& e) {
    e.rewardedVideoAvailabilityChanged.emit(true);
    e.rewardedVideoAdRewarded.emit({"Default", "Coins", 1});
    e.rewardedVideoAdRewarded.emit({"LevelComplete", "Coins", 1});
  });
  EXPECT_EQ(GameManager::of(m.g.world()).Coins, 7);
  EXPECT_TRUE(m.g.tw().log().contains("no flow controller"));
}

}  // namespace
