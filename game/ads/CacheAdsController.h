#pragma once
// Drives the second ad network, which fetches ("caches") ads ahead of time for a
// location and shows them there later. One controller serves the whole run: the first
// survives scene loads, and the copies later loads bring remove their own object.
// What is cached where lives in the SDK; the controller only asks, shows, pays and
// caches again after closes and failures.
#include "engine/scene/Component.h"
#include "game/core/Registered.h"
#include "sdk/secondnet/AdLocation.h"

namespace hd {

class CacheAdsController : public Component {
 public:
  // The registered one in this world (see the rule where it registers).
  static Ref<CacheAdsController>& instance(World& world) { return instanceIn<CacheAdsController>(world); }

  void RequestRewardBasedVideo(const sdk::AdLocation& location);
  // Caches an interstitial at "Default"; also what the retry after a failure calls by name.
  void RequestInterstitial();
  // Whether the home screen's video ("Default") can be shown now.
  [[nodiscard]] bool RewardedAdLoaded();
  // Shows what is cached at `location`, or caches one there and shows nothing.
  void showRewardAds(const sdk::AdLocation& location);
  void showInterstitial();
  void onRewardAd(const sdk::AdLocation& location);

  void didFailToLoadRewardedVideo(const sdk::AdLocation& location, int error);
  void didCacheRewardedVideo(const sdk::AdLocation& location);
  void didCloseRewardedVideo(const sdk::AdLocation& location);
  void didCompleteRewardedVideo(const sdk::AdLocation& location, int rewardAmount);
  void didFailToLoadInterstitial(const sdk::AdLocation& location, int error);
  void didCloseInterstitial(const sdk::AdLocation& location);

  // Seconds between an interstitial that failed to cache and the next request.
  static constexpr float kInterstitialRetrySeconds = 10;

 protected:
  void onCreate() override;
  void onStart() override;
};

}  // namespace hd
