/*
 * Drives the simulated mediation SDK inside a test world and compares the exact order of the
 * events a component receives. Calls go in through MediationSdk, the driver sets the
 * configuration, scripts the fills and plays the viewer, and stepping the world brings the answers
 * out as lines in Listener::heard. A step has to follow a call or a viewer's action before its
 * events can be expected. Tests that call start() begin with a video loaded and an empty list, so
 * their expected lines leave out the start-up.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "sdk/mediation/MediationDriver.h"
#include "sdk/mediation/SimulatedMediation.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::sdk;

namespace {

// Listens to all fifteen events while enabled, as the game's controller does.
class Listener : public Component {
 public:
  // One line per event in order of arrival. Tests compare the whole vector, so a missing, repeated
  // or reordered event fails as surely as a wrong one.
  std::vector<std::string> heard;

  void opened() { heard.push_back("opened"); }
  void closed() { heard.push_back("closed"); }
  void availability(bool can) { heard.push_back(fmt::format("available {}", can)); }
  void started() { heard.push_back("started"); }
  void ended() { heard.push_back("ended"); }
  void rewarded(MediationPlacement p) {
    heard.push_back(fmt::format("rewarded {} {} {}", p.placementName, p.rewardName, p.rewardAmount));
  }
  void showFailed(MediationError e) { heard.push_back(fmt::format("show failed {} {}", e.code, e.description)); }
  void clicked(MediationPlacement p) { heard.push_back("clicked " + p.placementName); }
  void ready() { heard.push_back("interstitial ready"); }
  void loadFailed(MediationError e) {
    heard.push_back(fmt::format("interstitial load failed {} {}", e.code, e.description));
  }
  void shown() { heard.push_back("interstitial shown"); }
  void interstitialShowFailed(MediationError e) { heard.push_back(fmt::format("interstitial show failed {}", e.code)); }
  void interstitialClicked() { heard.push_back("interstitial clicked"); }
  void interstitialOpened() { heard.push_back("interstitial opened"); }
  void interstitialClosed() { heard.push_back("interstitial closed"); }

 protected:
  // Subscribing on enable rather than on start lets setEnabled(false) take the handlers out and
  // setEnabled(true) put them back, which HandlersFollowTheirComponent relies on.
  void onEnable() override {
    each([this](auto& event, auto method) { event.subscribe(*this, method); });
  }
  void onDisable() override {
    each([this](auto& event, auto method) { event.unsubscribe(*this, method); });
  }

 private:
  // Holds the pairs of event and method in one place, so subscribing and unsubscribing cannot
  // drift apart. The callers pass generic lambdas because the events carry different arguments:
  // nothing, a bool, a placement or an error. A new event needs its handler and one line here.
  template <typename F>
  void each(F f) {
    auto& e = MediationSdk::of(world()).events();
    f(e.rewardedVideoAdOpened, &Listener::opened);
    f(e.rewardedVideoAdClosed, &Listener::closed);
    f(e.rewardedVideoAvailabilityChanged, &Listener::availability);
    f(e.rewardedVideoAdStarted, &Listener::started);
    f(e.rewardedVideoAdEnded, &Listener::ended);
    f(e.rewardedVideoAdRewarded, &Listener::rewarded);
    f(e.rewardedVideoAdShowFailed, &Listener::showFailed);
    f(e.rewardedVideoAdClicked, &Listener::clicked);
    f(e.interstitialAdReady, &Listener::ready);
    f(e.interstitialAdLoadFailed, &Listener::loadFailed);
    f(e.interstitialAdShowSucceeded, &Listener::shown);
    f(e.interstitialAdShowFailed, &Listener::interstitialShowFailed);
    f(e.interstitialAdClicked, &Listener::interstitialClicked);
    f(e.interstitialAdOpened, &Listener::interstitialOpened);
    f(e.interstitialAdClosed, &Listener::interstitialClosed);
  }
};

class SimulatedMediationTest : public ::testing::Test {
 protected:
  SimulatedMediationTest() : driver(tw.world()) {
    // With a Person as viewer the ad waits on screen for the test to act through the driver;
    // WatchToEnd would finish it without help.
    driver.config().viewer = Viewer::Person;
    listener = &tw->createEntity("Ads").add<Listener>();
  }
  MediationSdk& sdk() { return MediationSdk::of(tw.world()); }
  // Initialised, with a rewarded video available and the availability event heard.
  void start() {
    // Without this call the SDK sends no rewarded event, as
    // NoRewardEventWithoutClientSideCallbacks shows.
    sdk().setClientSideCallbacks(true);
    sdk().init("1a2b3c4d");
    tw.stepSeconds(driver.config().loadSeconds);
    // ASSERT_TRUE needs a function that returns void, so this check cannot move into the
    // constructor. The query also lands in the driver's call log.
    ASSERT_TRUE(sdk().isRewardedVideoAvailable());
    listener->heard.clear();
  }

  // Members are built in this order and destroyed in reverse: the driver is made from the world,
  // so tw has to come first and go last.
  test::TestWorld tw;
  MediationDriver driver;
  Listener* listener = nullptr;
};

TEST_F(SimulatedMediationTest, RewardedVideoWatchedToTheEndOrClosedEarly) {
  struct Case {
    const char* viewer;
    bool watch;
    std::vector<std::string> heard;
  };
  // "available false" follows "opened" because showing uses the video up. The two lists differ in
  // just "ended" and the reward, and both of those come before "closed".
  const std::vector<Case> cases = {
      {"watched to the end",
       true,
       {"opened", "available false", "started", "ended", "rewarded GameOver Coins 1", "closed"}},
      {"closed early", false, {"opened", "available false", "started", "closed"}},
  };
  // One start serves both cases, since each round ends by waiting out the next fetch and so leaves
  // a video for the round after it.
  start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.viewer);
    listener->heard.clear();
    sdk().showRewardedVideo("GameOver");
    tw.step();
    ASSERT_NE(AdOverlay::current(), nullptr);
    EXPECT_EQ(AdOverlay::current()->details().placement, "GameOver");
    EXPECT_FALSE(sdk().isRewardedVideoAvailable()) << "the video on screen is used up";
    EXPECT_TRUE(c.watch ? driver.watchToEnd() : driver.closeEarly());
    tw.step();
    EXPECT_EQ(listener->heard, c.heard);
    EXPECT_EQ(AdOverlay::current(), nullptr);
    // The SDK fetches the next video by itself.
    tw.stepSeconds(driver.config().loadSeconds);
    EXPECT_EQ(listener->heard.back(), "available true");
  }
}

TEST_F(SimulatedMediationTest, ViewerPolicyWatchesHeadlessAndThePlacementRecordFollowsTheConfig) {
  driver.config().viewer = Viewer::WatchToEnd;
  driver.config().rewardAmount = 10;
  start();
  sdk().showRewardedVideo("levelcomplete");
  // The extra 0.1 s is 30 frames at 1/300 s beyond the length of the video, which leaves room for
  // the closing events to arrive.
  tw.stepSeconds(driver.config().rewardedSeconds + 0.1);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"opened", "available false", "started", "ended",
                                                       "rewarded levelcomplete Coins 10", "closed"}));
}

TEST_F(SimulatedMediationTest, NoRewardEventWithoutClientSideCallbacks) {
  // Initialises by hand because start() would switch the client-side callbacks on.
  sdk().init("1a2b3c4d");
  tw.stepSeconds(1);
  sdk().showRewardedVideo("Default");
  tw.step();
  driver.watchToEnd();
  tw.step();
  // Proves that the video ran to its end. Without this check, a show that failed would also pass
  // the search for reward lines below.
  EXPECT_EQ(std::count(listener->heard.begin(), listener->heard.end(), "ended"), 1);
  for (const auto& line : listener->heard) EXPECT_FALSE(line.starts_with("rewarded")) << line;
}

TEST_F(SimulatedMediationTest, LatencyCountsRealTimeWhileTheGameIsPaused) {
  // A scale of 0 stops game time but not the real time of a step. After 299 frames 299/300 s have
  // passed, just short of the 1 s load; the 300th frame completes it and both answers arrive
  // together.
  tw->time().setScale(0);
  sdk().init("1a2b3c4d");
  sdk().loadInterstitial();
  tw.step(299);  // loadSeconds 1 at 1/300 s a frame
  EXPECT_TRUE(listener->heard.empty());
  tw.step();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"available true", "interstitial ready"}));
}

TEST_F(SimulatedMediationTest, FailuresCarryTheirErrorCodes) {
  // Set before the first calls, yet both still report 1005: being uninitialised is found before
  // the fill rate matters.
  driver.config().fillRate = 0;
  sdk().showRewardedVideo("Default");
  sdk().loadInterstitial();
  tw.step();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"show failed 1005 not initialised",
                                                       "interstitial load failed 1005 not initialised"}));
  listener->heard.clear();

  sdk().init("1a2b3c4d");
  sdk().loadInterstitial();
  // Waits out the load so that its 1001 answer comes first. The two shows then fail with 1003,
  // because neither kind of ad is there to show.
  tw.stepSeconds(1);
  sdk().showRewardedVideo("Default");
  sdk().showInterstitial("DefaultInterstitial");
  tw.step();
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"interstitial load failed 1001 No fill",
                                                       "show failed 1003 no rewarded video is available",
                                                       "interstitial show failed 1003"}))
      << "no availability event while nothing was ever available";

  listener->heard.clear();
  driver.config().online = false;
  // The fill rate is still 0 here, so getting 42 instead of 1001 shows that being offline takes
  // precedence over having no fill.
  driver.config().offlineCode = 42;
  sdk().loadInterstitial();
  tw.stepSeconds(1);
  EXPECT_EQ(listener->heard, std::vector<std::string>{"interstitial load failed 42 Network unavailable"});
}

TEST_F(SimulatedMediationTest, AFetchThatFindsNoVideoIsRetriedByTheSdkItself) {
  // Fetches use up the script in order: the one begun by init finds nothing, the SDK's own retry
  // finds a video.
  driver.scriptFills({false, true});
  sdk().init("1a2b3c4d");
  tw.stepSeconds(1);
  EXPECT_FALSE(sdk().isRewardedVideoAvailable());
  // Stops 0.1 s before the retry is due. The list must still be empty then, which also shows that
  // the failed first fetch raised no event.
  tw.stepSeconds(driver.config().rewardedRetrySeconds - 0.1);
  EXPECT_TRUE(listener->heard.empty());
  tw.stepSeconds(0.1);
  EXPECT_EQ(listener->heard, std::vector<std::string>{"available true"});
}

TEST_F(SimulatedMediationTest, InterstitialCycle) {
  start();
  sdk().loadInterstitial();
  sdk().loadInterstitial();  // one load at a time
  tw.stepSeconds(1);
  EXPECT_TRUE(sdk().isInterstitialReady());
  sdk().showInterstitial("DefaultInterstitial");
  // The ad counts as used from the call itself, before any step has run.
  EXPECT_FALSE(sdk().isInterstitialReady());
  tw.step();
  EXPECT_EQ(AdOverlay::current()->details().placement, "DefaultInterstitial");
  // A click leaves the ad on screen, so the viewer can still watch it to the end and close it.
  driver.click();
  driver.watchToEnd();
  tw.step();
  EXPECT_EQ(listener->heard,
            (std::vector<std::string>{"interstitial ready", "interstitial opened", "interstitial shown",
                                      "interstitial clicked", "interstitial closed"}));
}

TEST_F(SimulatedMediationTest, HandlersFollowTheirComponent) {
  start();
  auto& events = sdk().events();
  listener->setEnabled(false);
  EXPECT_EQ(
      events.rewardedVideoAdOpened.size() + events.interstitialAdClosed.size() + events.rewardedVideoAdRewarded.size(),
      0u);
  // Emits by way of the driver, with no ad involved, so only the subscription decides whether a
  // line appears.
  driver.raise([](MediationEvents& e) { e.rewardedVideoAdRewarded.emit({"Default", "Coins", 10}); });
  tw.step();
  EXPECT_TRUE(listener->heard.empty()) << "unsubscribed while disabled";

  listener->setEnabled(true);
  EXPECT_EQ(events.rewardedVideoAdRewarded.count(*listener, &Listener::rewarded), 1u);
  driver.raise([](MediationEvents& e) { e.rewardedVideoAdRewarded.emit({"Default", "Coins", 10}); });
  tw.step();
  EXPECT_EQ(listener->heard, std::vector<std::string>{"rewarded Default Coins 10"});

  // Destroyed without a disable of its own (the world goes on): never called again.
  driver.raise([](MediationEvents& e) { e.rewardedVideoAdOpened.emit(); });
  // The event is raised while the listener still exists and the entity is destroyed before the
  // next step, so delivery and destruction meet.
  tw->destroy(listener->entity());
  // The component goes away in the steps that follow, and the fixture's pointer would dangle.
  listener = nullptr;
  tw.step(2);
  EXPECT_EQ(events.rewardedVideoAdOpened.size(), 0u);
}

TEST_F(SimulatedMediationTest, ApplicationPauseFreezesTheSdk) {
  start();
  sdk().loadInterstitial();
  sdk().onApplicationPause(true);
  // Five seconds is well past the 1 s load, so silence means the pause holds the answer back. It
  // then arrives within a second of resuming.
  tw.stepSeconds(5);
  EXPECT_TRUE(listener->heard.empty()) << "no answers while paused";
  EXPECT_TRUE(driver.network().paused());
  sdk().onApplicationPause(false);
  tw.stepSeconds(1);
  EXPECT_EQ(listener->heard, std::vector<std::string>{"interstitial ready"});
}

TEST_F(SimulatedMediationTest, CallsAreRecordedAndASecondStartHearsTheAvailableVideo) {
  start();
  // The log is compared whole and holds queries as well as commands. The last entry comes from the
  // check inside start(), so another SDK call there has to be added here.
  EXPECT_EQ(driver.calls(),
            (std::vector<std::string>{"setClientSideCallbacks true", "init 1a2b3c4d", "isRewardedVideoAvailable"}));
  EXPECT_EQ(sdk().advertiserId(), driver.config().advertiserId);
  sdk().validateIntegration();
  sdk().onApplicationPause(false);
  EXPECT_EQ(driver.calls().back(), "onApplicationPause false");

  // The next scene load starts the controller again: it learns of the video it missed.
  tw->destroy(listener->entity());
  tw.step();
  auto& next = tw->createEntity("Ads").add<Listener>();
  // A second init announces the video already held after a single step, without waiting for
  // another load.
  sdk().init("1a2b3c4d");
  tw.step();
  EXPECT_EQ(next.heard, std::vector<std::string>{"available true"});
  EXPECT_TRUE(driver.network().initialised());
}

TEST_F(SimulatedMediationTest, AnEmptyApplicationKeyServesNothing) {
  sdk().init("");
  // Twice the load time, so an event would have had time to show up.
  tw.stepSeconds(2);
  EXPECT_FALSE(driver.network().initialised());
  EXPECT_TRUE(tw.log().contains("without an application key"));
  EXPECT_TRUE(listener->heard.empty());
}

}  // namespace
