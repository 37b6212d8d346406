/*
 * Tests a simulated ad network that caches ads separately for each location. Calls go in through
 * SecondNetSdk, the driver scripts the fills and acts as the viewer, and the Listener turns events
 * into lines that are compared in order. An ad has to be cached, with its load time stepped
 * through or by the driver directly, before it can be shown, and showing uses it up.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/secondnet/SecondNetDriver.h"
#include "sdk/secondnet/SimulatedSecondNet.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::sdk;

namespace {

class Listener : public Component {
 public:
  std::vector<std::string> heard;
  void rewardedFailed(const AdLocation& l, int code) { heard.push_back(fmt::format("failed {} {}", l.name(), code)); }
  void cached(const AdLocation& l) { heard.push_back("cached " + l.name()); }
  void closed(const AdLocation& l) { heard.push_back("closed " + l.name()); }
  void completed(const AdLocation& l, int reward) { heard.push_back(fmt::format("completed {} {}", l.name(), reward)); }
  void interstitialFailed(const AdLocation& l, int code) {
    heard.push_back(fmt::format("interstitial failed {} {}", l.name(), code));
  }
  void interstitialClosed(const AdLocation& l) { heard.push_back("interstitial closed " + l.name()); }

 protected:
  void onStart() override {
    auto& e = SecondNetSdk::of(world()).events();
    e.didFailToLoadRewardedVideo.subscribe(*this, &Listener::rewardedFailed);
    e.didCacheRewardedVideo.subscribe(*this, &Listener::cached);
    e.didCloseRewardedVideo.subscribe(*this, &Listener::closed);
    e.didCompleteRewardedVideo.subscribe(*this, &Listener::completed);
    e.didFailToLoadInterstitial.subscribe(*this, &Listener::interstitialFailed);
    e.didCloseInterstitial.subscribe(*this, &Listener::interstitialClosed);
  }
};

class SimulatedSecondNetTest : public ::testing::Test {
 protected:
  SimulatedSecondNetTest() : driver(tw.world()) {
    driver.config().viewer = Viewer::Person;
    listener = &tw->createEntity("Ads").add<Listener>();
    // Lets onStart run, so the listener is subscribed before a test makes its first call.
    tw.step();
  }
  SecondNetSdk& sdk() { return SecondNetSdk::of(tw.world()); }
  // References to the shared objects, one per name, so the SDK is handed the same locations that
  // the accessors return.
  const AdLocation& levelComplete = AdLocation::levelComplete();
  const AdLocation& gameOver = AdLocation::gameOver();
  const AdLocation& home = AdLocation::defaultLocation();

  test::TestWorld tw;
  SecondNetDriver driver;
  Listener* listener = nullptr;
};

TEST_F(SimulatedSecondNetTest, CachingAnswersPerLocationWithErrorCodes) {
  // Answers are used in order of request: Level Complete gets true, Game Over gets false and
  // reports the configured code 7.
  driver.scriptFills({true, false});
  driver.config().noFillCode = 7;
  sdk().cacheRewardedVideo(levelComplete);
  sdk().cacheRewardedVideo(gameOver);
  sdk().cacheRewardedVideo(levelComplete);  // caching already: ignored
  // Stops 0.01 s early, three frames at 1/300 s, to show that nothing is answered before the load
  // time is over.
  tw.stepSeconds(driver.config().loadSeconds - 0.01);
  EXPECT_TRUE(listener->heard.empty());
  tw.stepSeconds(0.01);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"cached Level Complete", "failed Game Over 7"}));
  EXPECT_TRUE(sdk().hasRewardedVideo(levelComplete));
  EXPECT_FALSE(sdk().hasRewardedVideo(gameOver));

  listener->heard.clear();
  driver.config().online = false;
  sdk().cacheInterstitial(home);
  tw.stepSeconds(1);
  // Being offline has its own code, 1002; the 7 set above applies to missing fills alone.
  EXPECT_EQ(listener->heard, std::vector<std::string>{"interstitial failed Default 1002"});
  driver.config().online = true;
  sdk().cacheInterstitial(home);
  tw.stepSeconds(1);
  EXPECT_TRUE(sdk().hasInterstitial(home)) << "an interstitial caches without an event";
  // The one line is the offline failure from before. A successful interstitial load has to be
  // found by asking hasInterstitial.
  EXPECT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(driver.calls().front(), "cacheRewardedVideo Level Complete");
}

TEST_F(SimulatedSecondNetTest, RewardedVideoWatchedToTheEndOrClosedEarly) {
  driver.config().rewardAmount = 10;
  for (bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched" : "closed early");
    listener->heard.clear();
    // Each round caches again because the show in the round before used the video up.
    sdk().cacheRewardedVideo(gameOver);
    tw.stepSeconds(1);
    sdk().showRewardedVideo(gameOver);
    EXPECT_FALSE(sdk().hasRewardedVideo(gameOver)) << "showing uses the cached video up";
    // The overlay is there straight after the call, while the viewer's action needs a step before
    // its events are heard.
    ASSERT_NE(driver.overlay(), nullptr);
    EXPECT_TRUE(watch ? driver.watchToEnd() : driver.closeEarly());
    tw.step();
    const std::vector<std::string> expected =
        watch ? std::vector<std::string>{"cached Game Over", "completed Game Over 10", "closed Game Over"}
              : std::vector<std::string>{"cached Game Over", "closed Game Over"};
    EXPECT_EQ(listener->heard, expected);
  }
}

TEST_F(SimulatedSecondNetTest, ShowingWhereNothingIsCachedShowsNothing) {
  sdk().showRewardedVideo(home);
  sdk().showInterstitial(home);
  // Gives a stray event the chance to arrive before the list is checked for being empty.
  tw.step();
  EXPECT_EQ(driver.overlay(), nullptr);
  EXPECT_TRUE(listener->heard.empty());
  EXPECT_TRUE(tw.log().contains("no rewarded video cached at \"Default\""));

  // Puts an ad in place without a load, so there is no wait and the only line expected is the
  // close.
  driver.setInterstitialCached(home, true);
  sdk().showInterstitial(home);
  ASSERT_NE(driver.overlay(), nullptr);
  EXPECT_EQ(driver.overlay()->details().kind, AdOverlay::Kind::Interstitial);
  driver.watchToEnd();
  tw.step();
  EXPECT_EQ(listener->heard, std::vector<std::string>{"interstitial closed Default"});
}

}  // namespace
