/*
 * Tests simulated ads that are objects of their own: each is created, given callbacks, registered
 * with a scene object, loaded, shown and released. The driver scripts fills, the reward server's
 * answer and the viewer, and stepping the world delivers the callbacks, which write lines to a
 * shared journal. Callbacks run only while the registered object exists and the ad has not been
 * released. Helpers take an ad as far as created or loaded, so a test starts at the stage it is
 * about.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "sdk/socialads/SimulatedSocialAds.h"
#include "sdk/socialads/SocialAdsDriver.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::sdk;

namespace {

// Empty on purpose: ads need an object whose lifetime they can follow, and nothing else about it
// matters.
class Owner : public Component {};

// Callbacks write here rather than into their owner, so a callback that ran for a
// destroyed owner shows up as a line instead of a crash.
std::vector<std::string> journal;

// The name is captured by value because the callbacks outlive the string passed in. For an
// interstitial the cast gives null and the reward callbacks are skipped.
void listen(SocialAd& ad, const std::string& name) {
  ad.setLoadedCallback([name] { journal.push_back(name + " loaded"); });
  ad.setFailedCallback([name](const std::string& e) { journal.push_back(name + " failed: " + e); });
  ad.setImpressionCallback([name] { journal.push_back(name + " impression"); });
  ad.setClickedCallback([name] { journal.push_back(name + " clicked"); });
  ad.setClosedCallback([name] { journal.push_back(name + " closed"); });
  if (auto* r = dynamic_cast<RewardedAd*>(&ad)) {
    r->setRewardValidatedCallback([name] { journal.push_back(name + " validated"); });
    r->setRewardNotValidatedCallback([name] { journal.push_back(name + " not validated"); });
    r->setScreenDestroyedCallback([name] { journal.push_back(name + " screen destroyed"); });
  }
}

class SimulatedSocialAdsTest : public ::testing::Test {
 protected:
  SimulatedSocialAdsTest() : driver(tw.world()) {
    // The journal is global and outlives the fixture, so lines from the test before have to be
    // removed.
    journal.clear();
    driver.config().viewer = Viewer::Person;
    owner = &tw->createEntity("Ads").add<Owner>();
  }
  SocialAdsSdk& sdk() { return SocialAdsSdk::of(tw.world()); }
  // Creates the ad without loading it. Passing null leaves it unregistered, which the first test
  // uses to show that such an ad calls nobody.
  std::shared_ptr<RewardedAd> rewarded(const std::string& name, Object* registerWith) {
    auto ad = sdk().createRewardedAd("111_222", RewardData{"1", "1"});
    listen(*ad, name);
    if (registerWith) ad->registerWith(*registerWith);
    return ad;
  }
  std::shared_ptr<RewardedAd> loadedRewarded(const std::string& name) {
    auto ad = rewarded(name, owner);
    ad->load();
    tw.stepSeconds(driver.config().loadSeconds);
    // Clears the lines of every ad, not just this one, so load all ads first and then act on them.
    journal.clear();
    return ad;
  }

  test::TestWorld tw;
  SocialAdsDriver driver;
  Owner* owner = nullptr;
};

TEST_F(SimulatedSocialAdsTest, CallbacksRunOnlyWhileTheRegisteredObjectExists) {
  auto* doomed = &tw->createEntity("Doomed").add<Owner>();
  auto& doomedEntity = tw->createEntity("DoomedEntity");
  auto& leaving = tw->createEntity("Leaving").add<Owner>();
  auto live = rewarded("live", owner);
  auto ofDoomed = rewarded("component", doomed);
  auto ofEntity = rewarded("entity", &doomedEntity);
  auto ofLeaving = rewarded("leaving", &leaving);
  auto unregistered = rewarded("unregistered", nullptr);
  for (auto* ad : {live.get(), ofDoomed.get(), ofEntity.get(), ofLeaving.get(), unregistered.get()}) ad->load();

  // Covers a component destroyed alone, a whole entity destroyed, and below that a component
  // destroyed in the very frame of the delivery.
  tw->destroy(*doomed);
  tw->destroy(doomedEntity);
  tw.step();
  tw->destroy(leaving);  // on its way out, still there until the end of the frame
  // Answers all five loads at once, without a step that would first finish removing the leaving
  // component.
  driver.deliverNow();
  EXPECT_EQ(journal, std::vector<std::string>{"live loaded"});
  // Ads are numbered from 1 in order of creation, and the unregistered one was made fifth.
  EXPECT_TRUE(tw.log().contains("rewarded#5 is not registered with an object of the scene"));
  EXPECT_TRUE(ofDoomed->isValid()) << "the ad itself loaded; only its callbacks are silent";
}

TEST_F(SimulatedSocialAdsTest, RewardedVideoWatchedOrClosedEarlyAndTheServersAnswer) {
  struct Case {
    const char* name;
    bool watch;
    bool validates;
    std::vector<std::string> heard;
  };
  // The server is asked only after a full viewing. The last case would validate, yet has no
  // validation line, so closing early is what prevents the reward.
  const std::vector<Case> cases = {
      {"watched, validated", true, true, {"ad impression", "ad validated", "ad closed", "ad screen destroyed"}},
      {"watched, not validated",
       true,
       false,
       {"ad impression", "ad not validated", "ad closed", "ad screen destroyed"}},
      {"closed early", false, true, {"ad impression", "ad closed", "ad screen destroyed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    driver.setServerValidates(c.validates);
    auto ad = loadedRewarded("ad");
    ASSERT_TRUE(ad->show());
    // Showing uses the ad up at once, before any step.
    EXPECT_FALSE(ad->isValid());
    tw.step();
    ASSERT_TRUE(c.watch ? driver.watchToEnd() : driver.closeEarly());
    tw.step();
    if (c.watch) {
      // The single line is the impression. The close and the end of the screen follow once
      // validationSeconds have passed.
      EXPECT_EQ(journal.size(), 1u) << "the close waits for the reward server's answer";
      tw.stepSeconds(driver.config().validationSeconds);
      tw.step();
    }
    EXPECT_EQ(journal, c.heard);
    EXPECT_EQ(ad->state(), SocialAd::State::Closed);
    ad->release();
  }
}

TEST_F(SimulatedSocialAdsTest, FailedLoadsCarryTheFailureTextAfterRealTime) {
  driver.config().noFillText = "no ad for you";
  driver.scriptFills({false, true});
  tw->time().setScale(0);
  auto ad = rewarded("ad", owner);
  ad->load();
  // With game time stopped, 299 frames of 1/300 s stay just under the 1 s load and the next frame
  // reaches it, so loading counts real time.
  tw.step(299);
  EXPECT_TRUE(journal.empty());
  tw.step();
  EXPECT_EQ(journal, std::vector<std::string>{"ad failed: no ad for you"});
  ad->load();  // a failed ad may load again
  tw.stepSeconds(1);
  EXPECT_EQ(journal.back(), "ad loaded");
}

TEST_F(SimulatedSocialAdsTest, ReleaseSilencesTheAd) {
  // Released while loading: the answer never comes.
  auto loading = rewarded("loading", owner);
  loading->load();
  loading->release();
  // Longer than the load time, so an answer would have come if the release had not cancelled it.
  tw.stepSeconds(2);
  EXPECT_TRUE(journal.empty());
  loading->load();
  EXPECT_TRUE(tw.log().contains("rewarded#1 is released; load ignored"));

  // Released in its closed callback, as the game does: the screen's end is not heard.
  auto shown = loadedRewarded("shown");
  // Replaces the callback set by listen(). It captures a raw pointer because a shared_ptr stored
  // inside the ad's own callback would form a cycle and keep the ad alive for good. The local
  // variable keeps it alive during the call.
  shown->setClosedCallback([ad = shown.get()] {
    journal.push_back("shown closed");
    ad->release();
  });
  shown->show();
  driver.closeEarly();
  tw.step(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"shown impression", "shown closed"}));

  // Released on screen: the ad goes away at once.
  journal.clear();
  auto onScreen = loadedRewarded("onScreen");
  onScreen->show();
  // No step has run since the show, so even the impression goes unheard.
  onScreen->release();
  EXPECT_EQ(driver.overlay(), nullptr);
  tw.step(2);
  EXPECT_TRUE(journal.empty());
}

TEST_F(SimulatedSocialAdsTest, ShowNeedsALoadedAdAndAFreeScreen) {
  auto unloaded = rewarded("unloaded", owner);
  EXPECT_FALSE(unloaded->show());
  auto first = loadedRewarded("first");
  auto second = loadedRewarded("second");
  EXPECT_TRUE(first->show());
  EXPECT_FALSE(second->show()) << "one ad on screen at a time";
  // A refused show does not use the ad up, so it can be shown later.
  EXPECT_TRUE(second->isValid());

  // Takes the screen away without the viewer closing it, so the closed callback never comes and
  // only the screen's own end is reported.
  ASSERT_TRUE(driver.destroyScreen());
  tw.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"first impression", "first screen destroyed"}))
      << "gone without a close";
}

TEST_F(SimulatedSocialAdsTest, InterstitialCycleAndTheCallLog) {
  auto ad = sdk().createInterstitialAd("111_333");
  listen(*ad, "inter");
  ad->registerWith(*owner);
  ad->load();
  tw.stepSeconds(1);
  EXPECT_TRUE(ad->isValid());
  ad->show();
  tw.step();
  driver.click();
  driver.watchToEnd();
  tw.step();
  EXPECT_EQ(journal, (std::vector<std::string>{"inter loaded", "inter impression", "inter clicked", "inter closed"}));
  ad->release();

  auto r = sdk().createRewardedAd("111_222", RewardData{"1", "1"});
  // Both kinds of ad share one counter, hence interstitial#1 and rewarded#2. Queries such as
  // isValid are logged too, while setting callbacks is not.
  EXPECT_EQ(driver.calls(),
            (std::vector<std::string>{"interstitial#1 create 111_333", "interstitial#1 register", "interstitial#1 load",
                                      "interstitial#1 isValid", "interstitial#1 show", "interstitial#1 release",
                                      "rewarded#2 create 111_222 user=1 currency=1"}));
  // A released ad still counts in the driver's list.
  EXPECT_EQ(driver.ads().size(), 2u);
}

}  // namespace
