// When the cross-promotion dialog appears on screen: the advertisement moment stays at
// the outcome, but the dialog never opens over the level-complete or crashed panel; it
// opens once the player has left the panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/anim/AnimationController.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ads/SocialAds.h"
#include "game/flow/Popup.h"
#include "game/promo/CorvantaAdsManager.h"
#include "game/promo/WaitsForOutcomePanel.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

class AdsDialogTiming {
 public:
  explicit AdsDialogTiming(int level) : g(level) {
    auto picture = std::make_shared<Texture>();
    picture->width = picture->height = 2;
    picture->pixels.assign(16, 255);
    promo().adsList.push_back(AdsList{picture, "https://store.example.com/app/pebble-ferry", ""});
    // The next outcome is an advertisement moment whatever the draws.
    GameManager::of(g.world()).adCount = 100;
  }

  CorvantaAdsManager& promo() { return *CorvantaAdsManager::intance(g.world()); }
  AnimationController& dialog() { return *promo()._AdsDialog->get<AnimationController>(); }
  float dialogAlpha() { return promo()._AdsDialog->get<CanvasGroup>()->alpha; }
  bool dialogOpen() { return dialog().currentState() == "ShowAds" && dialogAlpha() > 0; }
  bool waiting() { return promo()._AdsDialog->get<WaitsForOutcomePanel>()->holding(); }
  int ownAdMoments() {
    const auto names = g.tw().analytics().names("engine");
    return static_cast<int>(std::count(names.begin(), names.end(), "showCorvantaAds"));
  }

  // Drives to the outcome with no interstitial ever loaded, so the moment is always
  // our own advertisement; stops on the outcome's frame.
  void driveToOutcome() {
    g.pressPlay();
    g.world().pointer().setHeld(true);
    for (int i = 0; i < 6000 && !GameManager::of(g.world()).isGameOver && !GameManager::of(g.world()).isGameComplete;
         ++i) {
      SocialAds::instance(g.world())->isIntersialLoaded = false;
      g.tw().step();
    }
    g.world().pointer().setHeld(false);
  }

  GameScene g;
};

struct Leaving {
  const char* what;
  int level;
  bool won;
};

class AdsDialogAtTheOutcome : public ::testing::TestWithParam<Leaving> {};

TEST_P(AdsDialogAtTheOutcome, IsTakenWithTheOutcomeWaitsUnderThePanelAndOpensOnTheNextMenu) {
  const Leaving& c = GetParam();
  AdsDialogTiming t(c.level);
  t.driveToOutcome();
  ASSERT_EQ(GameManager::of(t.g.world()).isGameComplete, c.won);
  ASSERT_EQ(GameManager::of(t.g.world()).isGameOver, !c.won);

  // The moment is where it always was: on the outcome's frame, right after the outcome's
  // own event, with the counter started again.
  const auto names = t.g.tw().analytics().names("engine");
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names.back(), "showCorvantaAds");
  EXPECT_EQ(names[names.size() - 2], std::string(c.won ? "LEVEL_COMPLETED_" : "LEVEL_FAILED_") +
                                         std::to_string(GameManager::of(t.g.world()).displayPlayerLevel.get()));
  EXPECT_EQ(GameManager::of(t.g.world()).adCount, 1);
  EXPECT_TRUE(t.waiting());

  Entity& panel = c.won ? *t.g.flow().levlcompltepanel : *t.g.flow().gameoverpanel;
  t.g.tw().step();
  EXPECT_FALSE(t.dialogOpen()) << "the panel has only begun to come up";
  t.g.tw().stepSeconds(3);
  ASSERT_FLOAT_EQ(panel.get<CanvasGroup>()->alpha, 1.0f);
  EXPECT_FALSE(t.dialogOpen()) << "nothing over the panel";
  EXPECT_EQ(t.dialogAlpha(), 0.0f);

  if (c.won)
    t.g.flow().onNextLevel();
  else
    t.g.flow().onRetry();
  t.g.tw().step();  // the scene reloads at the end of this frame
  t.g.tw().stepSeconds(0.5);
  EXPECT_TRUE(t.dialogOpen()) << "over the menu of the next attempt";
  EXPECT_FLOAT_EQ(t.dialogAlpha(), 1.0f);
  EXPECT_EQ(t.ownAdMoments(), 1) << "showing it later is not another moment";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdsDialogAtTheOutcome,
                         ::testing::Values(Leaving{"completeThenNextLevel", 1, true},
                                           Leaving{"crashedThenRetry", 2, false}),
                         [](const auto& c) { return std::string(c.param.what); });

TEST(AdsDialogTiming, OpensWhenThePanelFadesOutWithoutAReload) {
  AdsDialogTiming t(1);
  t.driveToOutcome();
  ASSERT_TRUE(GameManager::of(t.g.world()).isGameComplete);
  t.g.tw().stepSeconds(1);
  t.g.flow().levlcompltepanel->get<Popup>()->ClosePopup();
  t.g.tw().stepSeconds(0.1);
  EXPECT_FALSE(t.dialogOpen()) << "the panel is still fading out";
  t.g.tw().stepSeconds(0.5);
  EXPECT_TRUE(t.dialogOpen());
}

TEST(AdsDialogTiming, ClosedWhileWaitingItNeverOpens) {
  AdsDialogTiming t(2);
  t.driveToOutcome();
  ASSERT_TRUE(GameManager::of(t.g.world()).isGameOver);
  ASSERT_TRUE(t.waiting());
  t.promo().OnCloseAds();
  EXPECT_FALSE(t.waiting());
  t.g.flow().onRetry();
  t.g.tw().stepSeconds(1);
  EXPECT_FALSE(t.dialogOpen());
  EXPECT_EQ(t.dialogAlpha(), 0.0f) << "no fade-out of a dialog that was never seen";
}

}  // namespace
