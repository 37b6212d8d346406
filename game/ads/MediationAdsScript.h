#pragma once
// Drives the mediation SDK: initialises it each time the scene loads, hears its
// rewarded-video and interstitial events while enabled, shows on request and pays the
// reward of a watched video by the placement it was shown under. The SDK keeps a
// rewarded video available by itself; this side never asks it to load one.
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "game/core/Registered.h"
#include "sdk/mediation/MediationRecords.h"

namespace hd {

class MediationAdsScript : public Component {
 public:
  // The registered one in this world (see the rule where it registers).
  static Ref<MediationAdsScript>& instance(World& world) { return instanceIn<MediationAdsScript>(world); }
  // Identifies the player to nobody: it is kept for the record and never leaves the game.
  static constexpr std::string_view uniqueUserId = "holdriveuser1";
  // The game's key with the mediation service, the "mediationAppKey" setting; read
  // when the first one in a world is started.
  struct AppKey {
    std::string value;
  };
  static std::string& appKey(World& world) { return world.service<AppKey>().value; }

  // Shows a video at `placement` when one is available; otherwise only logs, because
  // the SDK fetches the next one by itself.
  void ShowRewardedAds(const std::string& placement);
  // Every interstitial goes to one placement, whatever the caller names.
  void showInterstitial(const std::string& placementName);

  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAvailabilityChangedEvent(bool canShowAd);
  void RewardedVideoAdStartedEvent();
  void RewardedVideoAdEndedEvent();
  void RewardedVideoAdRewardedEvent(const sdk::MediationPlacement& placement);
  void RewardedVideoAdShowFailedEvent(const sdk::MediationError& error);
  void RewardedVideoAdClickedEvent(const sdk::MediationPlacement& placement);
  void InterstitialAdReadyEvent();
  void InterstitialAdLoadFailedEvent(const sdk::MediationError& error);
  void InterstitialAdShowSucceededEvent();
  void InterstitialAdShowFailedEvent(const sdk::MediationError& error);
  void InterstitialAdClickedEvent();
  void InterstitialAdOpenedEvent();
  void InterstitialAdClosedEvent();

  void onAppPause(bool paused) override;

 protected:
  void onEnable() override;
  void onDisable() override;
  void onStart() override;
};

}  // namespace hd
