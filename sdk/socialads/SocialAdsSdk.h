#pragma once
// The social network's ad SDK: every ad is an object the game makes for a placement,
// and the network behind those objects loads and shows them.
#include <memory>
#include <string_view>

#include "sdk/socialads/InterstitialAd.h"
#include "sdk/socialads/RewardData.h"
#include "sdk/socialads/RewardedAd.h"

namespace hd {
class World;
}

namespace hd::sdk {

class SocialAdsSdk {
 public:
  SocialAdsSdk() : link_(std::make_shared<SocialAdsLink>(SocialAdsLink{this})) {}
  virtual ~SocialAdsSdk() { link_->sdk = nullptr; }
  SocialAdsSdk(const SocialAdsSdk&) = delete;
  SocialAdsSdk& operator=(const SocialAdsSdk&) = delete;

  // The SDK of `world`: made on first use from the app's choice (the simulated one
  // when none was made).
  static SocialAdsSdk& of(World& world);
  // The simulated stand-in, attached to `world`.
  static SocialAdsSdk& simulated(World& world);

  // A new, unloaded ad object.
  virtual std::shared_ptr<RewardedAd> createRewardedAd(std::string_view placementId, const RewardData& rewardData) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitialAd(std::string_view placementId) = 0;

 protected:
  friend class SocialAd;
  // What the ad objects ask of the network, once each has checked its own state.
  virtual void loadAd(SocialAd& ad) = 0;
  virtual bool showAd(SocialAd& ad) = 0;
  virtual void releaseAd(SocialAd& ad) = 0;
  // Every call the game makes on an ad, allowed or not.
  virtual void noteCall(const SocialAd& ad, std::string_view operation) = 0;

  [[nodiscard]] const std::shared_ptr<SocialAdsLink>& link() const { return link_; }

 private:
  std::shared_ptr<SocialAdsLink> link_;
};

}  // namespace hd::sdk
