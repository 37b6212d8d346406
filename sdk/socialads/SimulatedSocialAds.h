#pragma once
// The social network's ad SDK as a simulated network. A load is answered after the load
// latency: loaded, or failed with the failure text. A shown ad logs its impression at
// once; a rewarded video watched to its end asks the reward server, which answers after
// the validation latency; the close comes after that answer, so a reward is never lost
// to an early release. A closed rewarded video's screen is destroyed right after its
// close (a release in the closed callback silences that). Releasing an ad drops what
// it still had coming and takes it off the screen.
#include <memory>
#include <vector>

#include "sdk/common/SimulatedAdNetwork.h"
#include "sdk/socialads/SocialAdsConfig.h"
#include "sdk/socialads/SocialAdsSdk.h"

namespace hd::sdk {

class SimulatedSocialAds : public SimulatedAdNetwork, public SocialAdsSdk {
 public:
  SimulatedSocialAds(World& world, SocialAdsConfig config);

  std::shared_ptr<RewardedAd> createRewardedAd(std::string_view placementId, const RewardData& rewardData) override;
  std::shared_ptr<InterstitialAd> createInterstitialAd(std::string_view placementId) override;

  AdNetworkConfig& adConfig() override { return config_; }
  [[nodiscard]] SocialAdsConfig& config() { return config_; }

  // The ad objects made so far that someone still holds, oldest first.
  [[nodiscard]] std::vector<std::shared_ptr<SocialAd>> ads() const;
  // The ad on screen, or null.
  [[nodiscard]] std::shared_ptr<SocialAd> onScreen() const;
  // The screen of the ad on screen goes away without a close.
  bool destroyScreen();

 protected:
  void loadAd(SocialAd& ad) override;
  bool showAd(SocialAd& ad) override;
  void releaseAd(SocialAd& ad) override;
  void noteCall(const SocialAd& ad, std::string_view operation) override;

 private:
  void close(const std::shared_ptr<SocialAd>& ad);

  SocialAdsConfig config_;
  int serial_ = 0;
  std::vector<std::weak_ptr<SocialAd>> made_;
  std::weak_ptr<SocialAd> onScreen_;
};

}  // namespace hd::sdk
