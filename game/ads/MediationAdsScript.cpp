/*
 * Connects the mediation SDK's events to the game. forEachHandler pairs each event with its
 * method, and onEnable and onDisable run the same table to subscribe and unsubscribe. onStart
 * registers the component, finds the app key, initialises the SDK and loads the first
 * interstitial. Of the handlers, only three do more than log: availability brings up the home
 * reward button, a rewarded event pays through LevelFlow or the coin balance, and an
 * interstitial's close loads the next one. The app key sits in the world, so components started
 * later reuse it.
 */
#include "game/ads/MediationAdsScript.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/LevelFlow.h"
#include "sdk/mediation/MediationSdk.h"

namespace hd {

namespace {

// The handler table, in subscription order. Subscribing and unsubscribing both walk
// it, so the two can never disagree about which handlers belong to this component.
template <typename Visit>
void forEachHandler(sdk::MediationEvents& e, Visit&& visit) {
  using M = MediationAdsScript;
  // Each row ties an event to a method with matching parameters; a new handler needs its row here
  // and nowhere else to be both subscribed and unsubscribed.
  visit(e.rewardedVideoAdOpened, &M::RewardedVideoAdOpenedEvent);
  visit(e.rewardedVideoAdClosed, &M::RewardedVideoAdClosedEvent);
  visit(e.rewardedVideoAvailabilityChanged, &M::RewardedVideoAvailabilityChangedEvent);
  visit(e.rewardedVideoAdStarted, &M::RewardedVideoAdStartedEvent);
  visit(e.rewardedVideoAdEnded, &M::RewardedVideoAdEndedEvent);
  visit(e.rewardedVideoAdRewarded, &M::RewardedVideoAdRewardedEvent);
  visit(e.rewardedVideoAdShowFailed, &M::RewardedVideoAdShowFailedEvent);
  visit(e.rewardedVideoAdClicked, &M::RewardedVideoAdClickedEvent);
  visit(e.interstitialAdReady, &M::InterstitialAdReadyEvent);
  visit(e.interstitialAdLoadFailed, &M::InterstitialAdLoadFailedEvent);
  visit(e.interstitialAdShowSucceeded, &M::InterstitialAdShowSucceededEvent);
  visit(e.interstitialAdShowFailed, &M::InterstitialAdShowFailedEvent);
  visit(e.interstitialAdClicked, &M::InterstitialAdClickedEvent);
  visit(e.interstitialAdOpened, &M::InterstitialAdOpenedEvent);
  visit(e.interstitialAdClosed, &M::InterstitialAdClosedEvent);
}

// Checks shape only: "12ab34cd" passes, "12AB34CD" fails on its capitals and "12ab" on its length.
bool looksLikeAppKey(const std::string& key) {
  return key.size() == 8 &&
         std::all_of(key.begin(), key.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The flow controller that rewards go to. An event can arrive while there is none (a
// scene being replaced); it is then logged and dropped rather than dereferenced.
LevelFlow* flowFor(World& world, const char* what) {
  LevelFlow* flow = LevelFlow::of(world);
  if (!flow) Log::errorf("mediation: {} ignored: no flow controller in the scene", what);
  return flow;
}

}  // namespace

void MediationAdsScript::onEnable() {
  forEachHandler(sdk::MediationSdk::of(world()).events(),
                 [this](auto& event, auto method) { event.subscribe(*this, method); });
}

void MediationAdsScript::onDisable() {
  forEachHandler(sdk::MediationSdk::of(world()).events(),
                 [this](auto& event, auto method) { event.unsubscribe(*this, method); });
}

void MediationAdsScript::onStart() {
  // Fills the registration only when it is vacant, so a component started while another holds it
  // does not take over.
  if (!instance(world())) instance(world()) = this;
  std::string& key = appKey(world());
  // key is a reference into the world's AppKey service, so the assignment below lasts beyond this
  // component. A non-empty key is not read or checked again; an empty setting is logged and looked
  // up anew at the next start.
  if (key.empty()) {
    key = world().settings().getString("mediationAppKey");
    if (!looksLikeAppKey(key))
      Log::errorf("mediation: setting mediationAppKey \"{}\" is not 8 lowercase hexadecimal characters", key);
  }
  auto& sdk = sdk::MediationSdk::of(world());
  sdk.setClientSideCallbacks(true);
  (void)sdk.advertiserId();
  // The key goes in even if the shape check complained, and loading waits until after init.
  sdk.init(key);
  sdk.validateIntegration();
  sdk.loadInterstitial();
}

void MediationAdsScript::ShowRewardedAds(const std::string& placement) {
  Log::infof("mediation: rewarded video asked for at {}", placement);
  auto& sdk = sdk::MediationSdk::of(world());
  if (sdk.isRewardedVideoAvailable()) {
    sdk.showRewardedVideo(placement);
  } else {
    Log::info("mediation: no rewarded video available");
  }
}

void MediationAdsScript::showInterstitial(const std::string&) {
  auto& sdk = sdk::MediationSdk::of(world());
  // The caller's placement name is ignored. When nothing is ready this call only starts a load and
  // shows nothing, so the ad can appear at a later call.
  if (sdk.isInterstitialReady()) {
    sdk.showInterstitial("DefaultInterstitial");
  } else {
    sdk.loadInterstitial();
  }
}

void MediationAdsScript::RewardedVideoAdOpenedEvent() { Log::info("mediation: rewarded video opened"); }
void MediationAdsScript::RewardedVideoAdClosedEvent() { Log::info("mediation: rewarded video closed"); }

void MediationAdsScript::RewardedVideoAvailabilityChangedEvent(bool canShowAd) {
  Log::infof("mediation: rewarded video available {}", canShowAd);
  if (!canShowAd) return;
  if (LevelFlow* flow = flowFor(world(), "availability")) flow->showHomeRewardButton();
}

void MediationAdsScript::RewardedVideoAdStartedEvent() { Log::info("mediation: rewarded video started"); }
void MediationAdsScript::RewardedVideoAdEndedEvent() { Log::info("mediation: rewarded video ended"); }

void MediationAdsScript::RewardedVideoAdRewardedEvent(const sdk::MediationPlacement& placement) {
  // The record's amount and name are the service's idea of the reward; what the game
  // pays follows from the placement alone.
  Log::infof("mediation: rewarded {} {}", placement.rewardAmount, placement.rewardName);
  // Placement GameOver is logged as AdsWatched_GameOver, before the flow lookup, so a view counts
  // even if its reward cannot be paid.
  GameManager::LogEvent("AdsWatched_" + placement.placementName);
  LevelFlow* flow = flowFor(world(), "reward");
  if (!flow) return;
  // The names are compared exactly, case included, and every other placement falls through to the
  // home reward in coins.
  if (placement.placementName == "LevelComplete") {
    flow->On2xClaim();
  } else if (placement.placementName == "GameOver") {
    flow->skipLevel();
  } else {
    GameManager::of(world()).Coins += flow->homeRewardCoins();
  }
}

void MediationAdsScript::RewardedVideoAdShowFailedEvent(const sdk::MediationError& error) {
  Log::infof("mediation: rewarded video failed to show: {} {}", error.code, error.description);
}

void MediationAdsScript::RewardedVideoAdClickedEvent(const sdk::MediationPlacement& placement) {
  Log::infof("mediation: rewarded video clicked ({})", placement.rewardName);
}

// The interstitial's cycle lives in the SDK; only a close asks for the next one.
void MediationAdsScript::InterstitialAdReadyEvent() {}
// Neither failure handler starts a load; showInterstitial does so the next time it finds nothing
// ready.
void MediationAdsScript::InterstitialAdLoadFailedEvent(const sdk::MediationError&) {}
void MediationAdsScript::InterstitialAdShowSucceededEvent() {}
void MediationAdsScript::InterstitialAdShowFailedEvent(const sdk::MediationError&) {}
void MediationAdsScript::InterstitialAdClickedEvent() {}
void MediationAdsScript::InterstitialAdOpenedEvent() {}
void MediationAdsScript::InterstitialAdClosedEvent() { sdk::MediationSdk::of(world()).loadInterstitial(); }

void MediationAdsScript::onAppPause(bool paused) {
  Log::infof("mediation: application paused {}", paused);
  sdk::MediationSdk::of(world()).onApplicationPause(paused);
}

}  // namespace hd
