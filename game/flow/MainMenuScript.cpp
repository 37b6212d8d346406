/*
 * Runs the game scene from start-up to the attempt's outcome. onStart settles the stored level
 * number, builds the level and puts the car on it; btnPlay then opens the attempt, and LevelFailed
 * or LevelComplete ends it with a panel and a call to showAds. The state that must outlast the
 * level sits in GameManager: playerLevel picks the template, while displayPlayerLevel is the
 * number the player sees, and the two may differ. onNextLevel changes both before it loads the
 * scene, because the next LoadCurrentLevel reads them to choose what to build.
 */
#include "game/flow/MainMenuScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Particles.h"
#include "engine/scene/World.h"
#include "engine/tween/PathContainer.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/AdServices.h"
#include "game/core/FinishPointSc.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerVehicle.h"
#include "game/core/PriceButtonLook.h"
#include "game/flow/Level.h"
#include "game/flow/LevelCheck.h"
#include "game/flow/ObjectShake.h"
#include "game/flow/Popup.h"

namespace hd {

namespace {
void setActive(const Ref<Entity>& e, bool active) {
  if (e) e->setActive(active);
}
}  // namespace

void MainMenuScript::onStart() {
  // An instance(world()) destroyed with an earlier scene load reads as none.
  if (!instance(world())) {
    // Only the first controller in a world registers and listens for coin changes; a later one
    // skips this block but still builds a level below.
    instance(world()) = this;
    Registered<LevelFlow>::in(world()).set(*this);
    // The coin label shows what the store holds, read back after every write.
    GameEvents::of(world()).coinsChanged.subscribe(*this, &MainMenuScript::onCoinsChanged);
  }
  // Must run before LoadCurrentLevel, since it may rewrite the playerLevel that the build reads.
  RstoreLevelWithVersion();
  if (cointxt) cointxt->text = std::to_string(GameManager::of(world()).Coins.get());
  LoadCurrentLevel();
  if (SoundImg) SoundImg->sprite = GameManager::of(world()).isSoundOn ? SoundOn : SoundOff;
  // Both video buttons start hidden; showAds reveals one at the outcome if its video is loaded.
  setActive(rewaredAdbtn, false);
  setActive(SkipLevelAdBtn, false);

  // With an even draw from 0 to 1 the question comes up on about 35% of starts, and only from
  // playerLevel 6 on, as long as the player has given neither answer.
  const float r = world().random().unit();
  if (r > 0.65f && !GameManager::of(world()).isRated && GameManager::of(world()).playerLevel > 5 &&
      !GameManager::of(world()).isUnrated && rateUsPopup)
    if (auto* popup = rateUsPopup->get<Popup>()) popup->OpenPopup();
}

void MainMenuScript::onCoinsChanged(int) {
  if (cointxt) cointxt->text = std::to_string(GameManager::of(world()).Coins.get());
}

void MainMenuScript::onUpdate() {
  // Unscaled time keeps notices moving while the game is paused. Without a toast view the method
  // leaves before takeNotice, so no notice is taken that could not be shown.
  if (world().time().unscaledNow() < nextNoticeAt_ || !toastView) return;
  if (const auto notice = world().store().takeNotice()) {
    Log::warningf("told the player: {}", *notice);
    showToast(*notice, kStoreNoticeSeconds);
    // The wait is 4 + 0.3 = 4.3 seconds, which is when the toast's fade-out ends, so the next
    // notice does not cut this one short.
    nextNoticeAt_ = world().time().unscaledNow() + kStoreNoticeSeconds + 0.3;
  }
}

void MainMenuScript::RstoreLevelWithVersion() {
  Log::infof("Before displayLevel {}  playerLevel {}", GameManager::of(world()).displayPlayerLevel.get(),
             GameManager::of(world()).playerLevel.get());
  // Done once, guarded by the flag, which is set whether or not the level moved. With
  // totalLastApkLevel at 50, a player shown level 60 is sent to template 51, while one shown level
  // 50 keeps the stored template.
  if (!GameManager::of(world()).isLevelUpgraded100) {
    if (GameManager::of(world()).displayPlayerLevel > totalLastApkLevel)
      GameManager::of(world()).playerLevel = totalLastApkLevel + 1;
    GameManager::of(world()).isLevelUpgraded100 = true;
  }
  Log::infof("After displayLevel {}  playerLevel {}", GameManager::of(world()).displayPlayerLevel.get(),
             GameManager::of(world()).playerLevel.get());
}

void MainMenuScript::LoadCurrentLevel() {
  Log::info(std::to_string(GameManager::of(world()).playerLevel.get()));
  if (LevelText) LevelText->text = "Level " + std::to_string(GameManager::of(world()).displayPlayerLevel.get());
  // The attempt's flags and coin count are cleared before the build, so they are reset even when
  // no level can be built.
  GameManager::of(world()).isGameOver = false;
  GameManager::of(world()).isGameStart = false;
  GameManager::of(world()).isGameComplete = false;
  GameManager::of(world()).CurrentLevelCoins = 0;

  if (levelContent)
    for (const auto& child : levelContent->children()) world().destroy(*child);

  const int count = static_cast<int>(Levels.size());
  // playerLevel counts from 1. An out-of-range value is replaced in the store by totalLastApkLevel
  // + 1, which may itself exceed a short list: with 40 templates, 51 is stored and the block below
  // builds template 40.
  if (GameManager::of(world()).playerLevel < 1 || GameManager::of(world()).playerLevel > count)
    GameManager::of(world()).playerLevel = totalLastApkLevel + 1;

  int position = GameManager::of(world()).playerLevel;
  if (position < 1 || position > count || Levels[static_cast<std::size_t>(position - 1)].empty()) {
    // The fallback names no template (too few of them shipped): build the last one
    // rather than leave the player without a level. The stored value stays as it is.
    if (count == 0 || Levels.back().empty()) {
      Log::errorf("no level template to build: {} templates listed", count);
      return;
    }
    Log::errorf("level template {} does not exist ({} listed); building the last one", position, count);
    position = count;
  }
  // A template that cannot be read or lacks what a level needs is named with the reason
  // and passed over for the next one that has it, so one bad content file never strands
  // the player. The stored progress is left as it is.
  const Template* level = nullptr;
  for (int tried = 0; tried < count && !level; ++tried) {
    // Wraps past the end so that each template is tried at most once. With 60 listed and position
    // 60, the first try is index 59 (template 60) and the second is (59 + 1) % 60 = 0, template 1.
    const int at = (position - 1 + tried) % count;
    const TemplateHandle& handle = Levels[static_cast<std::size_t>(at)];
    std::string why;
    // get fills why when the template cannot be built. For a candidate that does load, why is
    // overwritten by the check's verdict, and an empty verdict accepts it.
    const Template* candidate = handle.empty() ? nullptr : handle.get(&why);
    if (candidate)
      why = world().service<LevelChecks>().of(*candidate);
    else
      why = handle.empty() ? "is missing" : "cannot be built: " + why;
    if (why.empty())
      level = candidate;
    else
      Log::errorf("level template {} ({}) {}; trying the next one", at + 1, handle.empty() ? "none" : handle.name(),
                  why);
  }
  if (!level) {
    Log::errorf("none of the {} level templates can be played", count);
    return;
  }
  Entity* built = world().spawn(*level, levelContent.get(), {0, 0, 0}, Quat::identity());
  currentLevel_ = built;
  if (!built) return;

  PlayerVehicle* car = PlayerVehicle::of(world());
  if (car) {
    FinishPointSc* finish = built->findInChildren<FinishPointSc>();
    // Taking the first path container is right only because the level check refuses a template
    // where a traffic path comes before the car's.
    car->placeOnLevel(built->findInChildren<PathContainer>(), finish ? &finish->entity() : nullptr);
  }
  recolour(*built);
  if (car) car->setupCar();
}

// Colours the shared materials rather than the level's own pieces. Grass and trees both take
// TreeColor, and the fog takes DarkColor so that it matches the dark material.
void MainMenuScript::recolour(const Entity& level) {
  const Level* colours = level.get<Level>();
  if (!colours) {
    Log::errorf("level '{}' has no Level component on its root; colours unchanged", level.name);
    return;
  }
  if (lightMat) lightMat->color = colours->LightColor;
  if (darkMat) darkMat->color = colours->DarkColor;
  if (grassMat) grassMat->color = colours->TreeColor;
  if (treeMat) treeMat->color = colours->TreeColor;
  world().renderSettings().setFogColor(colours->DarkColor);
}

// isGameStart is also the signal that PopupClosesOnPlay waits for, so setting it here closes a
// rate-us popup that is still open.
void MainMenuScript::btnPlay() {
  setActive(mainPanle, false);
  setActive(settingPanle, false);
  GameManager::of(world()).isGameOver = false;
  GameManager::of(world()).isGameStart = true;
}

void MainMenuScript::HudPanel() {
  setActive(hudpanel, true);
  setActive(gameoverpanel, false);
  setActive(levlcompltepanel, false);
}

// Hides the HUD as well; LevelFailed calls showGameOverPanel directly and leaves the HUD as it
// was.
void MainMenuScript::GameOverPanelActive() {
  setActive(hudpanel, false);
  showGameOverPanel();
}

void MainMenuScript::showGameOverPanel() {
  setActive(gameoverpanel, true);
  // Read as the panel opens, so the button offers what SkipLevelCoins will charge.
  if (skipButtonLook) skipButtonLook->setPrice(skipCoinPrice);
}

// A time scale of 0 stops scaled time only: toasts and store notices run on unscaled time and
// carry on.
void MainMenuScript::OnPauseGameButton() { world().time().setScale(0); }
void MainMenuScript::OnResumeGameButton() { world().time().setScale(1); }

void MainMenuScript::OnClickPlayButton() {
  world().loadScene(world().store().getInt("test", 0));
  HudPanel();
  Log::info("on play func");
}

void MainMenuScript::OnClickExitButton() { world().app().quit(); }

void MainMenuScript::onRetry() { world().loadScene(world().activeScene()); }

void MainMenuScript::OnClickRetryButton() {
  world().loadScene(world().activeSceneIndex());
  if (PlayerVehicle* car = PlayerVehicle::of(world())) car->SetScore(0);
}

void MainMenuScript::onNextLevel() {
  // The shown number and the template move on together, or not at all.
  StoreBatch batch(world().store());
  GameManager::of(world()).displayPlayerLevel += 1;
  const int count = static_cast<int>(Levels.size());
  // Past the last template the shown number keeps climbing while the template is drawn at random.
  // With 60 templates, a player on 60 gets one from 5 to 59, so the last one is not repeated
  // straight away.
  if (GameManager::of(world()).playerLevel < count)
    GameManager::of(world()).playerLevel += 1;
  else
    GameManager::of(world()).playerLevel = world().random().intRange(5, count);  // 5 to count - 1, both included
  world().loadScene(world().activeScene());
}

void MainMenuScript::SkipLevelCoins() {
  // The price and the level it buys are one commit: a game killed in between never
  // keeps the coins taken and the level unskipped.
  StoreBatch batch(world().store());
  // A balance equal to the price is enough: 50 coins at a price of 50 leave 0. With fewer, nothing
  // changes and no scene is loaded.
  if (GameManager::of(world()).Coins >= skipCoinPrice) {
    GameManager::of(world()).Coins -= skipCoinPrice;
    onNextLevel();
  }
}

// Moves on without taking coins; the paid route is SkipLevelCoins.
void MainMenuScript::skipLevel() { onNextLevel(); }

void MainMenuScript::LevelFailed() {
  if (virtualCamera)
    if (auto* shake = virtualCamera->get<ObjectShake>()) shake->Shake();
  showGameOverPanel();
  GameManager::of(world()).isGameOver = true;
  GameEvents::of(world()).levelFailed.emit();
  GameManager::LogEvent("LEVEL_FAILED_" + std::to_string(GameManager::of(world()).displayPlayerLevel.get()));
  // showAds adds one more, so a failure counts two and a completion one. Starting from 0, the
  // count tested is 1, then 3, then 5 on successive failures, so an advertisement comes at the
  // second failure if the draw is 2, or at the third if it is 3.
  GameManager::of(world()).adCount += 1;
  showAds(false);
}

void MainMenuScript::LevelComplete() {
  if (CurrentLevelCoinText)
    CurrentLevelCoinText->text = "<sprite name=Coin> " + std::to_string(GameManager::of(world()).CurrentLevelCoins);
  GameEvents::of(world()).levelCompleted.emit();  // the win sound
  FinishPointSc::placeEffectAtFinish(world(), WinParticle.get());
  // Play hid this panel with the rest of the menus; it fades in from hidden.
  setActive(levlcompltepanel, true);
  if (levlcompltepanel)
    if (auto* popup = levlcompltepanel->get<Popup>()) popup->OpenPopup();
  GameManager::LogEvent("LEVEL_COMPLETED_" + std::to_string(GameManager::of(world()).displayPlayerLevel.get()));
  showAds(true);
}

void MainMenuScript::On2xClaim() {
  StoreBatch batch(world().store());
  // Adds the level's coins once while the label shows twice the amount: for 30 coins the balance
  // rises by 30 and the label reads 60. The label is therefore right only when the first 30 are
  // already in the balance.
  GameManager::of(world()).Coins += GameManager::of(world()).CurrentLevelCoins;
  if (CurrentLevelCoinText)
    CurrentLevelCoinText->text = "<sprite name=Coin> " + std::to_string(2 * GameManager::of(world()).CurrentLevelCoins);
  if (RewardParticle)
    if (auto* particles = RewardParticle->findInChildren<Particles>(true)) particles->play();
  // Hidden once claimed, so the button cannot start a second claim for the same level.
  setActive(rewaredAdbtn, false);
  GameManager::LogEvent("showRewardAds");
}

void MainMenuScript::showHomeRewardButton() { setActive(HomeReardBtn, true); }

void MainMenuScript::stopCameraFollow() {
  if (virtualCamera)
    if (auto* rig = virtualCamera->get<CameraRig>()) rig->follow.reset();
}

void MainMenuScript::showToast(const std::string& msg, float time) {
  if (!toastView) return;
  auto& tweens = TweenSystem::of(world());
  // Ends the fades of an earlier toast, whose pending fade-out would otherwise hide the new
  // message too soon.
  tweens.killTweensOf(*toastView);
  if (auto* label = toastView->entity().findInChildren<Label>(true)) label->text = msg;
  tweens.fadeAlpha(*toastView, 1, 0.3f).unscaled();
  // The delay counts from now, not from the end of the fade-in: for a time of 4, the toast fades
  // in until 0.3, then fades out from 4 to 4.3 seconds.
  tweens.fadeAlpha(*toastView, 0, 0.3f).delay(time).unscaled();
}

void MainMenuScript::showAds(bool isCompleted) {
  RewardedAds* ads = RewardedAds::of(world());
  // With no ad controller, or no video loaded, the button is hidden rather than offered without a
  // video behind it.
  if (isCompleted)
    setActive(rewaredAdbtn, ads && ads->doubleCoinsLoaded());
  else
    setActive(SkipLevelAdBtn, ads && ads->skipLevelLoaded());

  const int n = world().random().intRange(2, 4);  // 2 or 3
  if (GameManager::of(world()).adCount > n) {
    GameManager::of(world()).adCount = 0;
    const float r = world().random().unit();
    // About half the time our own advertisement is chosen outright. Otherwise an interstitial is
    // shown if one is loaded; if not, a load is requested for a later turn and our own fills this
    // one.
    if (r > 0.5f) {
      showOwnAd();
    } else if (ads && ads->interstitialLoaded()) {
      ads->ShowInterstitial();
    } else {
      if (ads) ads->LoadInterstitial();
      showOwnAd();
    }
  }
  // Runs after the reset too, so the count resumes from 1 after an advertisement, not from 0.
  GameManager::of(world()).adCount += 1;
}

void MainMenuScript::showOwnAd() {
  GameManager::LogEvent("showCorvantaAds");
  if (CrossPromotion* promo = CrossPromotion::of(world()))
    promo->showAds();
  else
    Log::warning("no cross-promotion manager to show an advertisement");
}

void MainMenuScript::OnShowAds() { showRewarded("LevelComplete"); }
void MainMenuScript::skipLevelWithAds() { showRewarded("GameOver"); }
void MainMenuScript::ShowHomeReWardAds() { showRewarded("Default"); }

// Only asks for the video; no coins or level are granted here, and without a controller the press
// is just logged.
void MainMenuScript::showRewarded(const std::string& placement) {
  if (RewardedAds* ads = RewardedAds::of(world()))
    ads->ShowRewardedVideo(placement);
  else
    Log::warningf("no ad controller to show the \"{}\" video", placement);
}

// --- Menu extras: the sound switch, the rate-us answers, our other game ---

void MainMenuScript::onSoundClick() {
  // The sound player reads the switch before every sound, so the next one obeys it.
  if (GameManager::of(world()).isSoundOn) {
    if (SoundImg) SoundImg->sprite = SoundOff;
    GameManager::of(world()).isSoundOn = false;
  } else {
    if (SoundImg) SoundImg->sprite = SoundOn;
    GameManager::of(world()).isSoundOn = true;
  }
}

void MainMenuScript::onRateUsClick() {
  // Stored first: the player has answered even if the store never opens.
  GameManager::of(world()).isRated = true;
  world().app().openLink(world().settings().getString("rateUsUrl"));
}

void MainMenuScript::OnCancleRateUs() {
  if (rateUsPopup)
    if (auto* popup = rateUsPopup->get<Popup>()) popup->ClosePopup();
  // onStart tests this flag before it asks again.
  GameManager::of(world()).isUnrated = true;
}

void MainMenuScript::OnOurGamesClick() { world().app().openLink(world().settings().getString("ourGamesUrl")); }

}  // namespace hd
