#pragma once
// A rewarded video of the social network's ad SDK. Only the ad network's server decides
// whether the reward is due: after a video watched to its end it answers, validated or
// not (no answer counts as not). The video's screen reports when it is destroyed.
#include "sdk/socialads/RewardData.h"
#include "sdk/socialads/SocialAd.h"

namespace hd::sdk {

class RewardedAd final : public SocialAd {
 public:
  // Made by the SDK: SocialAdsSdk::createRewardedAd.
  RewardedAd(std::string placementId, RewardData rewardData, int serial, std::shared_ptr<SocialAdsLink> link)
      : SocialAd(Kind::Rewarded, std::move(placementId), serial, std::move(link)), rewardData_(std::move(rewardData)) {}

  [[nodiscard]] const RewardData& rewardData() const { return rewardData_; }

  void setRewardValidatedCallback(Callback cb) { validated_ = std::move(cb); }
  void setRewardNotValidatedCallback(Callback cb) { notValidated_ = std::move(cb); }
  void setScreenDestroyedCallback(Callback cb) { screenDestroyed_ = std::move(cb); }

  void deliverReward(bool validated) { run(validated ? validated_ : notValidated_); }
  void deliverScreenDestroyed() { run(screenDestroyed_); }

 protected:
  void dropCallbacks() override;

 private:
  RewardData rewardData_;
  Callback validated_, notValidated_, screenDestroyed_;
};

}  // namespace hd::sdk
