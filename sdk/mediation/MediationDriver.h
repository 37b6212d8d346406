#pragma once
// Test control of the simulated mediation network of a world: the viewer, the fills,
// the network's state, and events raised as the service would raise them.
#include <functional>

#include "sdk/common/AdDriver.h"
#include "sdk/mediation/SimulatedMediation.h"

namespace hd {
class World;
}

namespace hd::sdk {

class MediationDriver : public AdDriver {
 public:
  // Attaches the simulated network to `world` when the game has not used it yet.
  explicit MediationDriver(World& world);

  [[nodiscard]] SimulatedMediation& network() { return *network_; }
  [[nodiscard]] MediationConfig& config() { return network_->config(); }
  [[nodiscard]] MediationEvents& events() { return network_->events(); }

  void setRewardedAvailable(bool available) { network_->setRewardedAvailable(available); }
  void setInterstitialReady(bool ready) { network_->setInterstitialReady(ready); }
  // Raises events from the frame loop after `delaySeconds` of real time:
  //   driver.raise([](auto& e) { e.rewardedVideoAdRewarded.emit({"Default", "Coins", 10}); });
  void raise(std::function<void(MediationEvents&)> raiseEvents, double delaySeconds = 0);

 private:
  SimulatedMediation* network_;
};

}  // namespace hd::sdk
