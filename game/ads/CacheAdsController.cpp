/*
 * Keeps one registered controller per world listening to the second network and turns its events
 * into effects on the game. onCreate decides which copy holds the registration and onStart
 * subscribes only that one, so creation has to settle before start. Ads are asked for and shown by
 * location, and the controller keeps no record of what is cached. A completed video goes through
 * onRewardAd to LevelFlow or the coin balance, while closes and failures lead back to a new
 * request.
 */
#include "game/ads/CacheAdsController.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/LevelFlow.h"
#include "sdk/secondnet/SecondNetSdk.h"

namespace hd {

namespace {

using sdk::AdLocation;

// The flow controller that rewards go to. An event can arrive while there is none (the
// controller outlives every scene); it is then logged and dropped.
LevelFlow* flowFor(World& world, const char* what) {
  LevelFlow* flow = LevelFlow::of(world);
  if (!flow) Log::errorf("second network: {} ignored: no flow controller in the scene", what);
  return flow;
}

}  // namespace

void CacheAdsController::onCreate() {
  // The first controller in wins. The return keeps a copy from overwriting the registration or
  // marking its doomed entity to survive loads.
  if (instance(world())) {
    world().destroy(entity());
    return;
  }
  instance(world()) = this;
  world().keepAcrossLoads(entity());
}

void CacheAdsController::onStart() {
  // Copies remove themselves at creation; only the registered controller subscribes.
  if (instance(world()).get() != this) return;
  auto& events = sdk::SecondNetSdk::of(world()).events();
  events.didFailToLoadRewardedVideo.subscribe(*this, &CacheAdsController::didFailToLoadRewardedVideo);
  events.didCacheRewardedVideo.subscribe(*this, &CacheAdsController::didCacheRewardedVideo);
  events.didCloseRewardedVideo.subscribe(*this, &CacheAdsController::didCloseRewardedVideo);
  events.didCompleteRewardedVideo.subscribe(*this, &CacheAdsController::didCompleteRewardedVideo);
  // Requested only after the four rewarded handlers are subscribed, so even an immediate answer
  // would be heard; the interstitial below follows the same order.
  RequestRewardBasedVideo(AdLocation::levelComplete());
  RequestRewardBasedVideo(AdLocation::gameOver());
  RequestRewardBasedVideo(AdLocation::defaultLocation());
  events.didFailToLoadInterstitial.subscribe(*this, &CacheAdsController::didFailToLoadInterstitial);
  events.didCloseInterstitial.subscribe(*this, &CacheAdsController::didCloseInterstitial);
  RequestInterstitial();
}

void CacheAdsController::RequestRewardBasedVideo(const AdLocation& location) {
  sdk::SecondNetSdk::of(world()).cacheRewardedVideo(location);
}

void CacheAdsController::RequestInterstitial() {
  sdk::SecondNetSdk::of(world()).cacheInterstitial(AdLocation::defaultLocation());
}

bool CacheAdsController::RewardedAdLoaded() {
  return sdk::SecondNetSdk::of(world()).hasRewardedVideo(AdLocation::defaultLocation());
}

void CacheAdsController::showRewardAds(const AdLocation& location) {
  auto& sdk = sdk::SecondNetSdk::of(world());
  // Availability is checked for this exact location: a video cached for the home screen does not
  // serve a game-over request.
  if (sdk.hasRewardedVideo(location)) {
    sdk.showRewardedVideo(location);
  } else {
    RequestRewardBasedVideo(location);
  }
}

void CacheAdsController::showInterstitial() {
  auto& sdk = sdk::SecondNetSdk::of(world());
  if (sdk.hasInterstitial(AdLocation::defaultLocation())) {
    sdk.showInterstitial(AdLocation::defaultLocation());
  } else {
    RequestInterstitial();
  }
}

void CacheAdsController::onRewardAd(const AdLocation& location) {
  // Logged before the flow lookup, so the view is counted even when the reward is then dropped.
  GameManager::LogEvent("AdsWatched " + location.name());
  LevelFlow* flow = flowFor(world(), "reward");
  if (!flow) return;
  if (location == AdLocation::levelComplete()) {
    flow->On2xClaim();
  } else if (location == AdLocation::gameOver()) {
    flow->skipLevel();
  } else {
    // Any location other than the two outcomes pays coins: a balance of 100 with a home reward of
    // 50 becomes 150.
    GameManager::of(world()).Coins += flow->homeRewardCoins();
  }
}

void CacheAdsController::didFailToLoadRewardedVideo(const AdLocation& location, int error) {
  Log::infof("second network: rewarded video failed to cache at {}: error {}", location.name(), error);
  // Only the home screen's video is kept topped up; the outcome videos are cached again
  // when someone asks to see one.
  RequestRewardBasedVideo(AdLocation::defaultLocation());
}

void CacheAdsController::didCacheRewardedVideo(const AdLocation& location) {
  // Other locations skip the flow lookup altogether, so they cause no error line when no flow
  // controller exists.
  if (location == AdLocation::defaultLocation())
    if (LevelFlow* flow = flowFor(world(), "cached video")) flow->showHomeRewardButton();
  Log::infof("second network: rewarded video cached at {}", location.name());
}

void CacheAdsController::didCloseRewardedVideo(const AdLocation& location) {
  Log::infof("second network: rewarded video closed at {}", location.name());
  RequestRewardBasedVideo(AdLocation::defaultLocation());
}

void CacheAdsController::didCompleteRewardedVideo(const AdLocation& location, int rewardAmount) {
  Log::infof("second network: rewarded video completed at {} ({})", location.name(), rewardAmount);
  // Payment follows completion, not closing, and rewardAmount is only logged; the location decides
  // what is paid.
  onRewardAd(location);
}

void CacheAdsController::didFailToLoadInterstitial(const AdLocation& location, int error) {
  Log::infof("second network: interstitial failed to cache at {}: error {}", location.name(), error);
  // The method is named by a string, so a rename has to be carried over here by hand.
  callLater("RequestInterstitial", kInterstitialRetrySeconds);
}

void CacheAdsController::didCloseInterstitial(const AdLocation& location) {
  Log::infof("second network: interstitial closed at {}", location.name());
  RequestInterstitial();
}

}  // namespace hd
