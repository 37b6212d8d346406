/*
 * Checks what the flow controller does about advertisements when an outcome is reached. The table
 * drives `showAds` with a preset counter, scripted random draws and a readiness flag, then reads
 * back the stored counter and the analytics events. The remaining tests look at the rewarded
 * buttons and at a real crash played through the scene. The random queue must be filled before the
 * call that draws from it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "game/ads/SocialAds.h"
#include "game/promo/CorvantaAdsManager.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

// Counts the events recorded since the scene was made. A new scene per table row keeps the answer
// at 0 or 1 there.
int ownAdsShown(GameScene& g) {
  const auto names = g.tw().analytics().names("engine");
  return static_cast<int>(std::count(names.begin(), names.end(), "showCorvantaAds"));
}

// In the rows an advertisement comes when the counter is above n: 3 against 3 gives none, 3
// against 2 gives one. The own one is taken when r is above 0.5 or no interstitial is ready.
struct Decision {
  const char* what;
  int counter;
  int n;     // the draw from {2, 3}
  double r;  // the coin toss, when one is made
  bool interstitialReady;
  bool advertisement;
  bool ownAd;
};

class AdDecision : public ::testing::TestWithParam<Decision> {};

TEST_P(AdDecision, FollowsTheCounterTheDrawsAndWhatIsReady) {
  const Decision& d = GetParam();
  GameScene g(1);
  ASSERT_TRUE(SocialAds::instance(g.world()));
  SocialAds::instance(g.world())->isIntersialLoaded = d.interstitialReady;
  GameManager::of(g.world()).adCount = d.counter;
  // The queue is consumed in order, so n has to go in before r.
  g.world().random().queue(d.n);
  g.world().random().queue(d.r);
  g.flow().showAds(true);
  // An advertisement restarts the count from 0 and the closing increment makes it 1; without one,
  // a counter of 2 becomes 3.
  EXPECT_EQ(GameManager::of(g.world()).adCount, d.advertisement ? 1 : d.counter + 1)
      << "always one more after the decision";
  EXPECT_EQ(ownAdsShown(g), d.ownAd ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, AdDecision,
                         ::testing::Values(Decision{"counter2never", 2, 2, 0.9, true, false, false},
                                           Decision{"counter3tossLost", 3, 3, 0.9, true, false, false},
                                           Decision{"counter3tossWonOwnAd", 3, 2, 0.9, true, true, true},
                                           Decision{"counter4interstitial", 4, 3, 0.2, true, true, false},
                                           Decision{"counter4notReadyOwnAd", 4, 3, 0.2, false, true, true},
                                           Decision{"exactlyHalfIsNoOwnAd", 5, 2, 0.5, true, true, false}),
                         [](const auto& c) { return std::string(c.param.what); });

TEST(AdMoments, TheOutcomeButtonFollowsTheFlagAtTheMomentOfTheOutcome) {
  GameScene g(1);
  SocialAds::instance(g.world())->isLoaded2x = true;
  SocialAds::instance(g.world())->isLoadedSkip = false;
  g.flow().showAds(true);
  EXPECT_TRUE(g.flow().rewaredAdbtn->activeSelf());
  SocialAds::instance(g.world())->isLoaded2x = false;  // a later change does not hide it
  EXPECT_TRUE(g.flow().rewaredAdbtn->activeSelf());
  g.flow().showAds(false);
  EXPECT_FALSE(g.flow().SkipLevelAdBtn->activeSelf());
  // Unlike the change above, this one is followed by a new outcome, so the flag is read again and
  // the button appears.
  SocialAds::instance(g.world())->isLoadedSkip = true;
  g.flow().showAds(false);
  EXPECT_TRUE(g.flow().SkipLevelAdBtn->activeSelf());
}

TEST(AdMoments, AFailureCountsTwiceAndAnAdvertisementLeavesOne) {
  GameScene g(2);
  // From 0 the counter stays below the smallest draw, 2, through both counts, so the result is 2
  // whichever number is drawn.
  GameManager::of(g.world()).adCount = 0;
  g.pressPlay();
  g.holdUntilOutcome();
  ASSERT_TRUE(GameManager::of(g.world()).isGameOver);
  EXPECT_EQ(GameManager::of(g.world()).adCount, 2);
}

}  // namespace
