// The social network's ad controller of the shipped game scene, against the simulated
// ad network: what it loads and when, what a show request does, and what each reward
// pays.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "game/ads/SocialAds.h"
#include "sdk/socialads/SocialAdsDriver.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

using AdField = std::shared_ptr<sdk::SocialAd> (*)(SocialAds&);
// These accessors let a case table name an ad field. They return a shared pointer by value, so an
// ad held by a test stays alive after the script puts another in its field.
std::shared_ptr<sdk::SocialAd> interstitialOf(SocialAds& s) { return s.interstitialAd; }
std::shared_ptr<sdk::SocialAd> defaultOf(SocialAds& s) { return s.rewardedVideoAdDefault; }
std::shared_ptr<sdk::SocialAd> skipOf(SocialAds& s) { return s.rewardedVideoAdSkipLevel; }
std::shared_ptr<sdk::SocialAd> doubleOf(SocialAds& s) { return s.rewardedVideoAd2xCoin; }

// Scene and driver are held by pointer so a test can call SetUp() again for each case of a table.
// That gives a new world, and the ad labels count from #1 again.
class SocialAdsTest : public ::testing::Test {
 protected:
  // The scene's first frame has run: the four loads are on their way.
  void SetUp() override {
    // One world at a time: the old one goes before the next is made.
    ads.reset();
    // The driver was built on this scene's world, so it must already be gone here.
    g.reset();
    g = std::make_unique<GameScene>(1);
    ads = std::make_unique<sdk::SocialAdsDriver>(g->world());
    ads->config().viewer = sdk::Viewer::Person;
  }

  SocialAds& social() { return *SocialAds::instance(g->world()); }
  // Plain substring search that keeps the order of the calls; a leading space in the word, as in "
  // load", ties the match to the start of the call's name.
  std::vector<std::string> callsContaining(const std::string& word) const {
    std::vector<std::string> out;
    for (const auto& c : ads->calls())
      if (c.find(word) != std::string::npos) out.push_back(c);
    return out;
  }
  // Steps frame by frame until `done` holds; the game time at which it did.
  double stepUntil(const std::function<bool()>& done, double maxSeconds) {
    // The limit is in game time, so it advances only through the frames stepped here.
    const double until = g->world().time().now() + maxSeconds;
    while (!done() && g->world().time().now() < until) g->tw().step();
    // A non-fatal check, since fatal gtest assertions need a function returning void. After a
    // timeout the caller goes on with the time reached.
    EXPECT_TRUE(done()) << "not within " << maxSeconds << " s";
    return g->world().time().now();
  }
  // Counts from now, so a load started just before the call is answered too.
  void answerLoads() { g->tw().stepSeconds(ads->config().loadSeconds + 0.05); }

  // Declared before the driver, so at the end of a test the driver is destroyed first, the same
  // order SetUp() keeps.
  std::unique_ptr<GameScene> g;
  std::unique_ptr<sdk::SocialAdsDriver> ads;
};

TEST_F(SocialAdsTest, StartLoadsTheInterstitialThenDefaultDoubleCoinsAndSkipLevel) {
  const std::string rewardId = g->world().settings().getString("socialAdsRewardId");
  const std::string interstitialId = g->world().settings().getString("socialAdsInterstitialId");
  ASSERT_EQ(rewardId.size(), 31u) << "two groups of 15 digits joined by an underscore";
  // The first 16 characters are the 15-digit group and its underscore, which both placements
  // share; the second group may differ.
  ASSERT_EQ(interstitialId.substr(0, 16), rewardId.substr(0, 16));

  // The three rewarded ads are created with the same id, so the object number in the label is what
  // tells them apart.
  const std::string reward = " create " + rewardId + " user=1 currency=1";
  EXPECT_EQ(ads->calls(), (std::vector<std::string>{"interstitial#1 create " + interstitialId,
                                                    "interstitial#1 register", "interstitial#1 load",
                                                    "rewarded#2" + reward, "rewarded#2 register", "rewarded#2 load",
                                                    "rewarded#3" + reward, "rewarded#3 register", "rewarded#3 load",
                                                    "rewarded#4" + reward, "rewarded#4 register", "rewarded#4 load"}));
  // Ties creation order to the fields: double coins is created before skip level, although both
  // use the same id.
  EXPECT_EQ(social().rewardedVideoAdDefault->label(), "rewarded#2");
  EXPECT_EQ(social().rewardedVideoAd2xCoin->label(), "rewarded#3");
  EXPECT_EQ(social().rewardedVideoAdSkipLevel->label(), "rewarded#4");
  // The loads have been requested but not answered. Joining the flags with "or" makes the check
  // fail if even one is already set.
  EXPECT_FALSE(social().isIntersialLoaded || social().isLoadedDefault || social().isLoaded2x || social().isLoadedSkip);

  answerLoads();
  EXPECT_TRUE(social().isIntersialLoaded && social().isLoadedDefault && social().isLoaded2x && social().isLoadedSkip);
}

TEST_F(SocialAdsTest, EverySceneLoadStartsAgainAndReleasesOnlyTheDefaultVideo) {
  answerLoads();
  ads->clearCalls();
  g->world().loadScene("game");
  g->tw().step(2);
  // The interstitial and the other two rewarded ads are replaced without a release call.
  EXPECT_EQ(callsContaining("release"), std::vector<std::string>{"rewarded#2 release"});
  // The driver outlives the scene load, so numbering goes on from #5 for the new scene's four ads.
  EXPECT_EQ(callsContaining(" load"),
            (std::vector<std::string>{"interstitial#5 load", "rewarded#6 load", "rewarded#7 load", "rewarded#8 load"}));
}

TEST_F(SocialAdsTest, AFailedLoadIsRetriedByItsLoaderAfterEachFailure) {
  struct Case {
    const char* name;
    int startLoad;  // its place among the four loads at start
    AdField field;
    double retrySeconds;
  };
  // A failed interstitial waits 50 seconds before its retry, the rewarded ads 40.
  const Case cases[] = {
      {"interstitial", 0, interstitialOf, 50},
      {"Default", 1, defaultOf, 40},
      {"double coins", 2, doubleOf, 40},
      {"skip level", 3, skipOf, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    // The start's four answers, this placement's failing; then its first retry fails
    // too and the second one finds an ad.
    for (int i = 0; i < 4; ++i) ads->scriptFill(i != c.startLoad);
    // Answers are used up in the order the loads ask for them. For Default, startLoad 1, the whole
    // script is true, false, true, true, then false and true for the two retries.
    ads->scriptFills({false, true});

    for (int failure = 1; failure <= 2; ++failure) {
      // Holds the failing ad itself, so a retry is recognised by the field pointing to another
      // object. On the second pass this is the first retry's ad.
      const auto failed = c.field(social());
      const double failedAt = stepUntil([&] { return failed->state() == sdk::SocialAd::State::Failed; }, 2);
      const double retriedAt = stepUntil([&] { return c.field(social()) != failed; }, c.retrySeconds + 1);
      // The wait is measured from the failure, not from the start of the load, and is the same
      // after a second failure.
      EXPECT_NEAR(retriedAt - failedAt, c.retrySeconds, 0.01) << "failure " << failure;
      EXPECT_EQ(c.field(social())->state(), sdk::SocialAd::State::Loading);
    }
    answerLoads();
    EXPECT_EQ(c.field(social())->state(), sdk::SocialAd::State::Loaded);
    // The other three placements loaded at the start and must still be marked loaded after the
    // long wait.
    EXPECT_TRUE(social().isIntersialLoaded && social().isLoadedDefault && social().isLoaded2x && social().isLoadedSkip);
  }
}

TEST_F(SocialAdsTest, AShowRequestWithNothingReadyOnlyStartsALoad) {
  struct Case {
    std::string placement;
    AdField field;
    // A pointer to a data member, read as social().*c.flag, so one loop can check a different flag
    // for each placement.
    bool SocialAds::*flag;
  };
  // Only the exact names pick the double coins or skip level ad; an empty name and "levelcomplete"
  // fall back to the default ad.
  const Case cases[] = {
      {"LevelComplete", doubleOf, &SocialAds::isLoaded2x},       {"GameOver", skipOf, &SocialAds::isLoadedSkip},
      {"Default", defaultOf, &SocialAds::isLoadedDefault},       {"", defaultOf, &SocialAds::isLoadedDefault},
      {"levelcomplete", defaultOf, &SocialAds::isLoadedDefault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.placement + "'");
    SetUp();
    // Keeping the old ad alive also makes the comparison below reliable, since a new ad cannot be
    // given its address.
    const auto before = c.field(social());
    social().ShowRewardedVideo(c.placement);  // the start's loads have not answered yet
    EXPECT_EQ(ads->overlay(), nullptr);
    EXPECT_NE(c.field(social()), before) << "a new ad object loads in the placement's field";
    answerLoads();
    ASSERT_TRUE(social().*c.flag);
    social().ShowRewardedVideo(c.placement);
    ASSERT_NE(ads->overlay(), nullptr);
    EXPECT_EQ(ads->onScreen(), c.field(social()));
    // Showing clears the flag, so another request would load a new ad rather than show this one
    // again.
    EXPECT_FALSE(social().*c.flag);
  }

  SetUp();
  answerLoads();
  social().ShowInterstitial();
  ASSERT_NE(ads->overlay(), nullptr);
  // Copied before the second request, which puts interstitial#5 in the field while the first ad is
  // still on screen.
  const auto shown = social().interstitialAd;
  ads->clearCalls();
  social().ShowInterstitial();
  EXPECT_EQ(ads->calls(), (std::vector<std::string>{"interstitial#5 create " + social().insterialID,
                                                    "interstitial#5 register", "interstitial#5 load"}))
      << "the flag was cleared by the show; nothing is shown over the first";
  EXPECT_EQ(ads->onScreen(), shown);
}

TEST_F(SocialAdsTest, OnlyARewardTheServerValidatesPaysAndItPaysOnce) {
  // The values appear as numbers in the trace: 0 watches, 1 closes early, 2 loses the screen.
  enum class Act { Watches, ClosesEarly, ScreenGoes };
  struct Case {
    const char* placement;
    Act viewer;
    bool validates;
    int coins;   // paid on top of the balance
    int levels;  // levels skipped
  };
  // Payment needs both a finished video and the server's consent; each is withheld in turn. With
  // 100 coins at the start, LevelComplete ends at 107, Default at 150, and GameOver stays at 100
  // but moves up one level.
  const Case cases[] = {
      {"LevelComplete", Act::Watches, true, 7, 0},  // the level's coins once more
      {"GameOver", Act::Watches, true, 0, 1},       {"Default", Act::Watches, true, 50, 0},
      {"LevelComplete", Act::Watches, false, 0, 0}, {"GameOver", Act::Watches, false, 0, 0},
      {"Default", Act::Watches, false, 0, 0},       {"Default", Act::ClosesEarly, true, 0, 0},
      {"Default", Act::ScreenGoes, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.placement) + (c.validates ? " validated" : " not validated") + " viewer " +
                 std::to_string(static_cast<int>(c.viewer)));
    SetUp();
    // Set before the show, so the answer is fixed by the time the viewer finishes.
    ads->setServerValidates(c.validates);
    answerLoads();
    GameManager::of(g->world()).Coins = 100;
    GameManager::of(g->world()).CurrentLevelCoins = 7;
    const int level = GameManager::of(g->world()).displayPlayerLevel;

    social().ShowRewardedVideo(c.placement);
    ASSERT_NE(ads->overlay(), nullptr);
    g->tw().step();
    switch (c.viewer) {
      case Act::Watches:
        ASSERT_TRUE(ads->watchToEnd());
        break;
      case Act::ClosesEarly:
        ASSERT_TRUE(ads->closeEarly());
        break;
      case Act::ScreenGoes:
        ASSERT_TRUE(ads->destroyScreen());
        break;
    }
    // Long enough for the server's answer, the close, the reloads and any retry.
    g->tw().stepSeconds(3);

    // Checked after the three seconds, so a second payout in that time would show: Default would
    // reach 200 instead of 150.
    EXPECT_EQ(GameManager::of(g->world()).Coins, 100 + c.coins);
    EXPECT_EQ(GameManager::of(g->world()).displayPlayerLevel, level + c.levels);
    // A GameOver reward that was not validated is still checked here, because it skips no level.
    if (c.levels == 0 && c.viewer != Act::ScreenGoes) {
      // Loaded again after the close, ready for the next request.
      const std::string name = c.placement;
      EXPECT_TRUE(name == "LevelComplete" ? social().isLoaded2x
                  : name == "GameOver"    ? social().isLoadedSkip
                                          : social().isLoadedDefault);
    }
  }
}

}  // namespace
