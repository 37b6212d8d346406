#pragma once
// The flow controller of the game scene: start-up and the level build, the attempt
// from play to its outcome, and the ways on. Every way on reloads the scene, and the
// next attempt starts again at start-up.
#include <string>
#include <vector>

#include "engine/assets/Material.h"
#include "engine/assets/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/TemplateHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/LevelFlow.h"
#include "game/core/Registered.h"

namespace hd {

class PlayerCar;
class PriceButtonLook;

class MainMenuScript : public Component, public LevelFlow {
 public:
  // The registered one in this world (see the rule where it registers).
  static Ref<MainMenuScript>& instance(World& world) { return instanceIn<MainMenuScript>(world); }

  int totalLastApkLevel = 50;
  Ref<Entity> virtualCamera;
  Ref<Entity> hudpanel, gameoverpanel, levlcompltepanel, mainPanle, settingPanle;
  Ref<Entity> rateUsPopup;
  Ref<PlayerCar> pc;
  // Read when first built, not with the scene: the count and names cost nothing.
  std::vector<TemplateHandle> Levels;
  Ref<Entity> levelContent;
  Ref<Label> LevelText;
  Ref<Material> lightMat, darkMat, treeMat, grassMat;
  Ref<Label> cointxt;
  Ref<Label> CurrentLevelCoinText;
  Ref<Image> SoundImg;
  Ref<Sprite> SoundOff, SoundOn;
  Ref<Template> WinParticle;
  Ref<Entity> RewardParticle;
  Ref<Entity> rewaredAdbtn, SkipLevelAdBtn, HomeReardBtn;
  Ref<CanvasGroup> toastView;
  int skipCoinPrice = 50;
  // The crashed panel's coin-skip button, told skipCoinPrice whenever the panel opens.
  Ref<PriceButtonLook> skipButtonLook;

  // Start-up
  void RstoreLevelWithVersion();
  void LoadCurrentLevel();

  // The attempt and the ways on
  void btnPlay();
  void HudPanel();
  void GameOverPanelActive();
  void OnPauseGameButton();
  void OnResumeGameButton();
  void OnClickPlayButton();
  void OnClickExitButton();
  void onRetry();
  void OnClickRetryButton();
  void onNextLevel();
  void SkipLevelCoins();
  void skipLevel() override;
  void LevelFailed() override;
  void LevelComplete() override;
  void On2xClaim() override;
  void showToast(const std::string& msg, float time) override;
  int homeRewardCoins() const override { return skipCoinPrice; }
  void showHomeRewardButton() override;
  void stopCameraFollow() override;
  // Ad moments: the outcome's video button, and, spaced out by GameManager::adCount,
  // an interstitial or one of our own cross-promotion advertisements.
  void showAds(bool isCompleted);
  void OnShowAds();
  void skipLevelWithAds();
  void ShowHomeReWardAds();

  // --- Menu extras: the sound switch, the rate-us answers, our other game ---
  // Flips the stored sound switch and the sound button's picture.
  void onSoundClick();
  // The positive answer: never ask again, then off to the store's page of this game.
  void onRateUsClick();
  // The negative answer: the popup closes and stays closed for this run of the app.
  void OnCancleRateUs();
  void OnOurGamesClick();

  // The level just built (null before the build or when its template is missing).
  [[nodiscard]] Entity* currentLevel() const { return currentLevel_.get(); }

  // How long a message about the saved progress stays on screen.
  static constexpr float kStoreNoticeSeconds = 4.0f;

 protected:
  void onStart() override;
  // Shows what the store has to tell the player (progress that cannot be saved, a
  // damaged save set aside), one message at a time, through the toast.
  void onUpdate() override;

 private:
  void onCoinsChanged(int);
  void showGameOverPanel();
  void recolour(const Entity& level);
  double nextNoticeAt_ = 0;
  void showOwnAd();
  void showRewarded(const std::string& placement);
  Ref<Entity> currentLevel_;
};

}  // namespace hd
