#pragma once
// Test control of the simulated second network of a world: the viewer, the fills, what
// is cached where, and events raised as the service would raise them.
#include <functional>

#include "sdk/common/AdDriver.h"
#include "sdk/secondnet/SimulatedSecondNet.h"

namespace hd {
class World;
}

namespace hd::sdk {

class SecondNetDriver : public AdDriver {
 public:
  // Attaches the simulated network to `world` when the game has not used it yet.
  explicit SecondNetDriver(World& world);

  [[nodiscard]] SimulatedSecondNet& network() { return *network_; }
  [[nodiscard]] SecondNetConfig& config() { return network_->config(); }
  [[nodiscard]] SecondNetEvents& events() { return network_->events(); }

  [[nodiscard]] bool rewardedCached(const AdLocation& l) const { return network_->rewardedCached(l); }
  [[nodiscard]] bool interstitialCached(const AdLocation& l) const { return network_->interstitialCached(l); }
  void setRewardedCached(const AdLocation& l, bool cached) { network_->setRewardedCached(l, cached); }
  void setInterstitialCached(const AdLocation& l, bool cached) { network_->setInterstitialCached(l, cached); }
  // Raises events from the frame loop after `delaySeconds` of real time.
  void raise(std::function<void(SecondNetEvents&)> raiseEvents, double delaySeconds = 0);

 private:
  SimulatedSecondNet* network_;
};

}  // namespace hd::sdk
