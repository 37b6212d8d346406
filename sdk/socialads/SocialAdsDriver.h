#pragma once
// Test control of the simulated social ad network of a world: the viewer, the fills,
// the reward server, and the ad objects the game made.
#include "sdk/common/AdDriver.h"
#include "sdk/socialads/SimulatedSocialAds.h"

namespace hd {
class World;
}

namespace hd::sdk {

class SocialAdsDriver : public AdDriver {
 public:
  // Attaches the simulated network to `world` when the game has not used it yet.
  explicit SocialAdsDriver(World& world);

  [[nodiscard]] SimulatedSocialAds& network() { return *network_; }
  [[nodiscard]] SocialAdsConfig& config() { return network_->config(); }

  [[nodiscard]] std::vector<std::shared_ptr<SocialAd>> ads() const { return network_->ads(); }
  [[nodiscard]] std::shared_ptr<SocialAd> onScreen() const { return network_->onScreen(); }
  // Whether the reward server validates the rewards it is asked about from now on.
  void setServerValidates(bool validates) { network_->config().serverValidates = validates; }
  // The screen of the ad on screen goes away without a close.
  bool destroyScreen() { return network_->destroyScreen(); }

 private:
  SimulatedSocialAds* network_;
};

}  // namespace hd::sdk
