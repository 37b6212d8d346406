#pragma once
// The social network's ad controller: three rewarded videos kept loaded side by side,
// one per kind of reward, and one interstitial. The level flow reads the loaded flags
// to decide what to offer and asks for a video by placement name.
//
// Rewards are paid only when the ad network's server validates them, never on the
// plain end of a video. Every ad loads again after it closes, a rewarded one also
// after a validated reward, and every failed load is retried later by a deferred call
// of its loader by name, without limit.
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "game/core/AdServices.h"
#include "game/core/Registered.h"
#include "sdk/socialads/InterstitialAd.h"
#include "sdk/socialads/RewardedAd.h"

namespace hd {

class SocialAds : public Component, public RewardedAds {
 public:
  // The controller created last.
  static Ref<SocialAds>& instance(World& world) { return instanceIn<SocialAds>(world); }

  // Identifiers from the settings; only the two placement ids below reach the SDK.
  std::string rewardAdPlacementId;
  std::string interstitialPlacementId;
  std::string gameId;
  bool testMode = false;
  bool isIntersialLoaded = false;
  bool isLoadedDefault = false;
  bool isLoadedSkip = false;
  bool isLoaded2x = false;
  // Shared by the three videos: cleared when any loads, set when any closes.
  bool didClose = false;
  std::shared_ptr<sdk::InterstitialAd> interstitialAd;
  std::shared_ptr<sdk::RewardedAd> rewardedVideoAdDefault;
  std::shared_ptr<sdk::RewardedAd> rewardedVideoAdSkipLevel;
  std::shared_ptr<sdk::RewardedAd> rewardedVideoAd2xCoin;
  std::string rewardId;
  std::string insterialID;

  void LoadRewardedVideoDefault();
  void LoadRewardedVideoSkipLevel();
  void LoadRewardedVideo2x();
  void LoadInterstitial() override;
  bool doubleCoinsLoaded() const override { return isLoaded2x; }
  bool skipLevelLoaded() const override { return isLoadedSkip; }
  bool interstitialLoaded() const override { return isIntersialLoaded; }
  // "LevelComplete" shows the double-coins video, "GameOver" the skip-level one, any
  // other name the Default one. With none ready it starts a load and shows nothing.
  void ShowRewardedVideo(const std::string& placementName) override;
  // With none ready it starts a load and shows nothing.
  void ShowInterstitial() override;

 protected:
  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

 private:
  enum class Placement { Default, SkipLevel, DoubleCoins };
  struct Slot {
    std::shared_ptr<sdk::RewardedAd> SocialAds::*ad;
    bool SocialAds::*loaded;
    const char* loader;  // the operation a failed load schedules
    const char* name;    // for the log
  };
  static const Slot& slot(Placement placement);

  void loadRewarded(Placement placement);
  void payReward(Placement placement);
};

}  // namespace hd
