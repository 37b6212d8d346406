/*
 * Keeps three rewarded videos and an interstitial loaded from one ad network and pays for the
 * watched videos. onCreate reads the IDs that the loaders need, and onStart sets off the four
 * loads. loadRewarded does the work for all rewarded placements: slot tells it which ad field,
 * loaded flag, loader name and log name belong to each, and the callbacks it installs set the
 * flag, schedule a retry, pay, or load a successor. ShowRewardedVideo uses up the flag, and the
 * interstitial follows a similar cycle with its own members and no reward.
 */
#include "game/ads/SocialAds.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/LevelFlow.h"
#include "sdk/socialads/SocialAdsSdk.h"

namespace hd {

namespace {

constexpr float kRewardedRetrySeconds = 40;
constexpr float kInterstitialRetrySeconds = 50;

// A loader replaces the ad in its field. One that was never shown can go at once: its
// late answer would otherwise set the flag for the new, still unloaded ad. One that
// was shown is left alone, because its reward and close are still to come.
void releaseIfNeverShown(const std::shared_ptr<sdk::SocialAd>& replaced) {
  if (!replaced) return;
  switch (replaced->state()) {
    case sdk::SocialAd::State::Created:
    case sdk::SocialAd::State::Loading:
    case sdk::SocialAd::State::Loaded:
    case sdk::SocialAd::State::Failed:
      replaced->release();
      break;
    default:
      break;
  }
}

}  // namespace

const SocialAds::Slot& SocialAds::slot(Placement placement) {
  // Indexed by the enum's number, so the rows must stay in the order of Placement. They hold
  // member pointers rather than ads, so one table serves any instance through this->*.
  static const Slot slots[] = {
      {&SocialAds::rewardedVideoAdDefault, &SocialAds::isLoadedDefault, "LoadRewardedVideoDefault", "Default"},
      {&SocialAds::rewardedVideoAdSkipLevel, &SocialAds::isLoadedSkip, "LoadRewardedVideoSkipLevel", "skip-level"},
      {&SocialAds::rewardedVideoAd2xCoin, &SocialAds::isLoaded2x, "LoadRewardedVideo2x", "double-coins"},
  };
  return slots[static_cast<int>(placement)];
}

void SocialAds::onCreate() {
  // Takes the registration over unconditionally, and is registered a second time as RewardedAds,
  // so callers of that type reach this component.
  instance(world()) = this;
  Registered<RewardedAds>::in(world()).set(*this);
  rewardAdPlacementId = world().settings().getString("socialAdsRewardPlacement");
  interstitialPlacementId = world().settings().getString("socialAdsInterstitialPlacement");
  gameId = world().settings().getString("socialAdsGameId");
  rewardId = world().settings().getString("socialAdsRewardId");
  insterialID = world().settings().getString("socialAdsInterstitialId");
  // Only the two IDs the loaders hand to the SDK are checked, and a missing one does not stop the
  // loads.
  if (rewardId.empty() || insterialID.empty())
    Log::error("SocialAds: socialAdsRewardId or socialAdsInterstitialId is not set; the network will find no ads");
}

void SocialAds::onStart() {
  LoadInterstitial();
  LoadRewardedVideoDefault();
  LoadRewardedVideo2x();
  LoadRewardedVideoSkipLevel();
}

void SocialAds::onDestroy() {
  if (rewardedVideoAdDefault) rewardedVideoAdDefault->release();
  Log::info("SocialAds: destroyed");
}

// callLater runs a method by name and passes no argument here, so each placement has its own
// parameterless loader for retries.
void SocialAds::LoadRewardedVideoDefault() { loadRewarded(Placement::Default); }
void SocialAds::LoadRewardedVideoSkipLevel() { loadRewarded(Placement::SkipLevel); }
void SocialAds::LoadRewardedVideo2x() { loadRewarded(Placement::DoubleCoins); }

void SocialAds::loadRewarded(Placement placement) {
  const Slot& row = slot(placement);
  const sdk::RewardData rewardData{"1", "1"};
  // The move empties the field and keeps the old ad alive in replaced, so the new ad is in place
  // before the old one is released.
  std::shared_ptr<sdk::RewardedAd> replaced = std::move(this->*row.ad);
  // All three placements use the same rewardId; what sets them apart is the slot and the placement
  // captured by the callbacks.
  this->*row.ad = sdk::SocialAdsSdk::of(world()).createRewardedAd(rewardId, rewardData);
  releaseIfNeverShown(replaced);
  sdk::RewardedAd& ad = *(this->*row.ad);
  ad.registerWith(*this);

  // The callbacks run only while this component exists, so they may use it freely.
  // They go through the field, not the ad that raised them: a later load may already
  // have put another ad there.
  ad.setLoadedCallback([this, placement] {
    const Slot& s = slot(placement);
    Log::infof("SocialAds: {} rewarded video loaded", s.name);
    didClose = false;
    this->*s.loaded = true;
    // Validity is only logged; ShowRewardedVideo goes by the flag set above.
    const bool valid = this->*s.ad && (this->*s.ad)->isValid();
    Log::infof("SocialAds: {} rewarded video is {}", s.name, valid ? "valid" : "not valid");
  });
  ad.setFailedCallback([this, placement](const std::string& error) {
    const Slot& s = slot(placement);
    Log::warningf("SocialAds: {} rewarded video failed to load: {}; retrying in {} s", s.name, error,
                  kRewardedRetrySeconds);
    callLater(s.loader, kRewardedRetrySeconds);
  });
  ad.setImpressionCallback(
      [placement] { Log::infof("SocialAds: {} rewarded video impression", slot(placement).name); });
  ad.setClickedCallback([placement] { Log::infof("SocialAds: {} rewarded video clicked", slot(placement).name); });
  ad.setRewardValidatedCallback([this, placement] {
    Log::infof("SocialAds: {} reward validated by the server", slot(placement).name);
    // Pays before reloading. The ad being replaced has been shown by now, so releaseIfNeverShown
    // leaves it for its close callback.
    payReward(placement);
    loadRewarded(placement);
  });
  ad.setRewardNotValidatedCallback([placement] {
    Log::warningf("SocialAds: {} reward not validated by the server; nothing paid", slot(placement).name);
  });
  ad.setClosedCallback([this, placement] {
    const Slot& s = slot(placement);
    Log::infof("SocialAds: {} rewarded video closed", s.name);
    didClose = true;
    if (this->*s.ad) (this->*s.ad)->release();
    loadRewarded(placement);
  });
  ad.setScreenDestroyedCallback([this, placement] {
    if (didClose) return;
    Log::warningf("SocialAds: {} rewarded video screen destroyed without a close", slot(placement).name);
    Log::info("SocialAds: the game goes on; no reward is due");
  });

  // Comes last so that every callback is in place before an answer can arrive.
  ad.load();
}

void SocialAds::payReward(Placement placement) {
  LevelFlow* flow = LevelFlow::of(world());
  if (!flow) {
    Log::errorf("SocialAds: no flow controller to pay the {} reward; nothing paid", slot(placement).name);
    return;
  }
  switch (placement) {
    case Placement::DoubleCoins:
      flow->On2xClaim();
      break;
    case Placement::SkipLevel:
      flow->skipLevel();
      break;
    case Placement::Default:
      GameManager::of(world()).Coins += flow->homeRewardCoins();
      break;
  }
}

void SocialAds::ShowRewardedVideo(const std::string& placementName) {
  // GameOver, for example, selects SkipLevel, so the ad is rewardedVideoAdSkipLevel and a
  // validated view calls skipLevel. Any unknown name, the empty one included, selects Default.
  const Placement placement = placementName == "LevelComplete" ? Placement::DoubleCoins
                              : placementName == "GameOver"    ? Placement::SkipLevel
                                                               : Placement::Default;
  const Slot& s = slot(placement);
  // An ad that is still loading counts as not loaded: it is released and a fresh load begins.
  if (!(this->*s.loaded)) {
    Log::infof("SocialAds: no {} rewarded video loaded; loading one", s.name);
    loadRewarded(placement);
    return;
  }
  // Cleared before showing so that a second call loads a new ad instead of showing this one twice.
  this->*s.loaded = false;
  if (this->*s.ad) (this->*s.ad)->show();
}

void SocialAds::LoadInterstitial() {
  std::shared_ptr<sdk::InterstitialAd> replaced = std::move(interstitialAd);
  interstitialAd = sdk::SocialAdsSdk::of(world()).createInterstitialAd(insterialID);
  releaseIfNeverShown(replaced);
  sdk::InterstitialAd& ad = *interstitialAd;
  ad.registerWith(*this);

  ad.setLoadedCallback([this] {
    Log::info("SocialAds: interstitial loaded");
    isIntersialLoaded = true;
  });
  ad.setFailedCallback([this](const std::string& error) {
    Log::warningf("SocialAds: interstitial failed to load: {}; retrying in {} s", error, kInterstitialRetrySeconds);
    callLater("LoadInterstitial", kInterstitialRetrySeconds);
  });
  ad.setImpressionCallback([] { Log::info("SocialAds: interstitial impression"); });
  ad.setClickedCallback([] { Log::info("SocialAds: interstitial clicked"); });
  ad.setClosedCallback([this] {
    Log::info("SocialAds: interstitial closed");
    if (interstitialAd) interstitialAd->release();
    LoadInterstitial();
  });

  ad.load();
}

void SocialAds::ShowInterstitial() {
  if (!isIntersialLoaded) {
    Log::info("SocialAds: no interstitial loaded; loading one");
    LoadInterstitial();
    return;
  }
  if (interstitialAd) interstitialAd->show();
  // From here on, calls start a load until the loaded callback sets the flag again.
  isIntersialLoaded = false;
}

}  // namespace hd
