#pragma once
// The ad controller and the cross-promotion manager as the flow controller sees them at
// the outcome: what is loaded, and what to show. Direct calls, because the flow decides
// on the answers within one step; each implementation registers when it registers its
// own handle.
#include <string>

#include "game/core/Registered.h"

namespace hd {

class RewardedAds {
 public:
  static RewardedAds* of(World& world) { return Registered<RewardedAds>::in(world).get(); }

  [[nodiscard]] virtual bool doubleCoinsLoaded() const = 0;
  [[nodiscard]] virtual bool skipLevelLoaded() const = 0;
  [[nodiscard]] virtual bool interstitialLoaded() const = 0;
  virtual void ShowRewardedVideo(const std::string& placementName) = 0;
  virtual void ShowInterstitial() = 0;
  virtual void LoadInterstitial() = 0;

 protected:
  ~RewardedAds() = default;
};

class CrossPromotion {
 public:
  static CrossPromotion* of(World& world) { return Registered<CrossPromotion>::in(world).get(); }

  virtual void showAds() = 0;

 protected:
  ~CrossPromotion() = default;
};

}  // namespace hd
