/*
 * Exercises the flow controller by calling its button handlers on the shipped scene and reading
 * back panels, stored progress, labels and time scale. Handlers write progress and panels at once,
 * but a scene load they request is carried out on later frames. Tests that look at the rebuilt
 * scene therefore call `settle` first, and those about the immediate effect check before it. Toast
 * tests step by seconds instead, to land at chosen points of its fade.
 */
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Particles.h"
#include "game/ads/SocialAds.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

// Steps `frames` and gives the scene time to load again.
void settle(GameScene& g, int frames = 2) { g.tw().step(frames); }

TEST(LevelFlow, PlayHidesTheHomePanelsAndStartsTheAttempt) {
  GameScene g;
  // Set beforehand so that the later false proves `btnPlay` cleared it.
  GameManager::of(g.world()).isGameOver = true;
  g.flow().settingPanle->setActive(true);
  g.flow().btnPlay();
  EXPECT_FALSE(g.flow().mainPanle->activeSelf());
  EXPECT_FALSE(g.flow().settingPanle->activeSelf());
  EXPECT_TRUE(GameManager::of(g.world()).isGameStart);
  EXPECT_FALSE(GameManager::of(g.world()).isGameOver);
  g.flow().HudPanel();
  EXPECT_TRUE(g.flow().hudpanel->activeSelf());
  g.flow().GameOverPanelActive();
  EXPECT_FALSE(g.flow().hudpanel->activeSelf());
  EXPECT_TRUE(g.flow().gameoverpanel->activeSelf());
}

// Both numbers are stored as soon as the handler returns. The label and the built level follow
// only once the scene has loaded again.
TEST(LevelFlow, NextLevelAdvancesTheShownNumberAndTheTemplate) {
  GameScene g(1);
  g.flow().onNextLevel();
  EXPECT_EQ(GameManager::of(g.world()).displayPlayerLevel, 2);
  EXPECT_EQ(GameManager::of(g.world()).playerLevel, 2);
  settle(g);
  EXPECT_EQ(g.flow().LevelText->text, "Level 2");
  EXPECT_EQ(g.flow().currentLevel()->name, g.flow().Levels[1]->root->name);
}

TEST(LevelFlow, AfterTheLastTemplateAReplayIsDrawnFromFiveToTheLastButOne) {
  GameScene g(1);
  const int count = static_cast<int>(g.flow().Levels.size());
  // The last template is the stored one, so there is no next and a draw is made. The shown number
  // is separate and simply goes from 12 to 13.
  GameManager::of(g.world()).playerLevel = count;
  GameManager::of(g.world()).displayPlayerLevel = 12;
  // The draw is made with the engine's source: script it.
  g.world().random().queue(7);
  g.flow().onNextLevel();
  EXPECT_EQ(GameManager::of(g.world()).displayPlayerLevel, 13);
  EXPECT_EQ(GameManager::of(g.world()).playerLevel, 7) << "the drawn value is stored as it is";
}

TEST(LevelFlow, SkippingCostsExactlyThePrice) {
  GameScene g(1);
  GameManager::of(g.world()).Coins = 50;
  g.flow().SkipLevelCoins();
  EXPECT_EQ(GameManager::of(g.world()).Coins, 0);
  EXPECT_EQ(GameManager::of(g.world()).displayPlayerLevel, 2);
  EXPECT_EQ(g.flow().cointxt->text, "0");
  // Lets the first skip's reload finish, so that a load pending at the end could only come from
  // the refused second skip.
  settle(g);
  // One coin short: 49 against a price of 50 leaves the balance, the level and the scene as they
  // are.
  GameManager::of(g.world()).Coins = 49;
  g.flow().SkipLevelCoins();
  EXPECT_EQ(GameManager::of(g.world()).Coins, 49);
  EXPECT_EQ(GameManager::of(g.world()).displayPlayerLevel, 2);
  EXPECT_FALSE(g.world().sceneLoadPending());
}

TEST(LevelFlow, DoubleCoinsPaysTheLevelsCoinsAgainOnce) {
  GameScene g(1);
  GameManager::of(g.world()).Coins = 14;
  GameManager::of(g.world()).CurrentLevelCoins = 14;
  // Shown by hand, since no outcome was played; otherwise its being hidden afterwards would prove
  // nothing.
  g.flow().rewaredAdbtn->setActive(true);
  g.flow().On2xClaim();
  // The balance of 14 gains the level's 14 and becomes 28, while `CurrentLevelCoins` keeps its 14.
  EXPECT_EQ(GameManager::of(g.world()).Coins, 28);
  EXPECT_EQ(GameManager::of(g.world()).CurrentLevelCoins, 14);
  EXPECT_EQ(g.flow().CurrentLevelCoinText->text, "<sprite name=Coin> 28");
  EXPECT_FALSE(g.flow().rewaredAdbtn->activeSelf());
  EXPECT_EQ(g.tw().analytics().names("engine").back(), "showRewardAds");
  EXPECT_TRUE(g.flow().RewardParticle->get<Particles>()->isAlive());
}

TEST(LevelFlow, ALateDoubleCoinsRewardUsesTheNewLevelsCoins) {
  GameScene g(1);
  GameManager::of(g.world()).Coins = 30;
  GameManager::of(g.world()).CurrentLevelCoins = 14;
  g.flow().onNextLevel();
  settle(g);
  g.flow().On2xClaim();  // the video ended after the player moved on
  // The reload has cleared the level's coins, so the reward adds nothing; with the old 14 the
  // balance would be 44.
  EXPECT_EQ(GameManager::of(g.world()).Coins, 30);
}

TEST(LevelFlow, TheToastFadesInHoldsAndFadesOutOnRealTimeWhilePaused) {
  GameScene g(1);
  g.flow().OnPauseGameButton();
  // With scaled time at 0, a toast driven by it would stay at its first alpha; the steps below
  // count real seconds.
  EXPECT_FLOAT_EQ(g.world().time().scale(), 0.0f);
  g.flow().showToast("Insufficient Coins!", 2.5f);
  CanvasGroup& toast = *g.flow().toastView;
  EXPECT_EQ(toast.entity().findInChildren<Label>(true)->text, "Insufficient Coins!");
  g.tw().stepSeconds(0.3);
  EXPECT_NEAR(toast.alpha, 1.0f, 1e-3);
  g.tw().stepSeconds(2.2);
  EXPECT_NEAR(toast.alpha, 1.0f, 1e-3) << "fully visible until 2.5 s";
  g.tw().stepSeconds(0.3);
  EXPECT_NEAR(toast.alpha, 0.0f, 1e-3) << "gone at 2.8 s";
  g.flow().OnResumeGameButton();
  EXPECT_FLOAT_EQ(g.world().time().scale(), 1.0f);
}

TEST(LevelFlow, ANewToastRestartsFromTheCurrentAlpha) {
  GameScene g(1);
  g.flow().showToast("one", 2.5f);
  // The first toast fades from 2.5 s to 2.8 s, so 2.65 s falls about halfway. The wide bounds
  // below allow for frame steps and the shape of the fade.
  g.tw().stepSeconds(2.65);
  const float midFade = g.flow().toastView->alpha;
  EXPECT_GT(midFade, 0.05f);
  EXPECT_LT(midFade, 0.95f);
  g.flow().showToast("two", 2.5f);
  // Long enough for the new fade-in of 0.3 s, and past the 0.15 s the old fade-out had left, which
  // would have pulled alpha to 0 had it kept running.
  g.tw().stepSeconds(0.5);
  EXPECT_NEAR(g.flow().toastView->alpha, 1.0f, 1e-3) << "the old fade-out was cancelled";
}

TEST(LevelFlow, RetryReloadsAndResetsTheScoreButKeepsTheRunsCounters) {
  GameScene g(1);
  GameManager::of(g.world()).adCount = 2;
  g.car().SetScore(33);
  g.flow().OnClickRetryButton();
  EXPECT_EQ(PlayerCar::score(g.world()), 0) << "the statement after the reload request still runs";
  settle(g);
  EXPECT_EQ(GameManager::of(g.world()).adCount, 2);
  EXPECT_FALSE(GameManager::of(g.world()).isGameOver);
  g.flow().onRetry();
  settle(g);
  // The scene's first load, then one for each of the two retry handlers.
  EXPECT_EQ(g.world().sceneLoads(), 3);
}

TEST(LevelFlow, APauseDoesNotOutliveAReload) {
  GameScene g(1);
  g.flow().OnPauseGameButton();
  g.flow().onRetry();
  settle(g);
  EXPECT_FLOAT_EQ(g.world().time().scale(), 1.0f) << "the new car resets the time scale";
}

TEST(LevelFlow, AFailureOffersNoVideoWhenNoneIsReady) {
  GameScene g(2);
  // An instance may be absent, in which case there are no flags to clear. The chained assignment
  // sets both to false before the crash, when they are read.
  if (SocialAds::instance(g.world()))
    SocialAds::instance(g.world())->isLoadedSkip = SocialAds::instance(g.world())->isLoaded2x = false;
  g.pressPlay();
  g.holdUntilOutcome();
  ASSERT_TRUE(GameManager::of(g.world()).isGameOver);
  EXPECT_FALSE(g.flow().SkipLevelAdBtn->activeSelf());
  EXPECT_FALSE(g.flow().rewaredAdbtn->activeSelf());
}

TEST(LevelFlow, ExitAsksTheAppToQuit) {
  GameScene g;
  EXPECT_FALSE(g.world().app().quitRequested());
  g.flow().OnClickExitButton();
  EXPECT_TRUE(g.world().app().quitRequested());
}

TEST(LevelFlow, ThePlayButtonActionLoadsSceneZeroShowsTheHudAndLogs) {
  GameScene g;
  g.flow().OnClickPlayButton();
  // Checked before `settle`, because the load the handler requested builds the panels anew.
  EXPECT_TRUE(g.flow().hudpanel->activeSelf());
  EXPECT_TRUE(g.tw().log().contains("on play func"));
  settle(g);
  EXPECT_EQ(g.world().activeScene(), "game");
}

}  // namespace
