#pragma once
// A full-screen interstitial of the social network's ad SDK.
#include "sdk/socialads/SocialAd.h"

namespace hd::sdk {

class InterstitialAd final : public SocialAd {
 public:
  // Made by the SDK: SocialAdsSdk::createInterstitialAd.
  InterstitialAd(std::string placementId, int serial, std::shared_ptr<SocialAdsLink> link)
      : SocialAd(Kind::Interstitial, std::move(placementId), serial, std::move(link)) {}
};

}  // namespace hd::sdk
