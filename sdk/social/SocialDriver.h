#pragma once
// Test control of the simulated social network of a world: its answers, its state and
// what the game asked of it.
#include "sdk/social/SimulatedSocial.h"

namespace hd {
class World;
}

namespace hd::sdk {

class SocialDriver {
 public:
  // Attaches the simulated network to `world` when the game has not used it yet.
  explicit SocialDriver(World& world);

  [[nodiscard]] SimulatedSocial& network() { return *network_; }
  [[nodiscard]] SocialConfig& config() { return network_->config(); }

  void acceptLogins() { config().login = SocialConfig::Answer::Accept; }
  void refuseLogins() { config().login = SocialConfig::Answer::Refuse; }
  void setLoggedIn(bool loggedIn) { network_->setLoggedIn(loggedIn); }

  [[nodiscard]] bool initialised() const { return network_->initialised(); }
  [[nodiscard]] bool loggedIn() const { return network_->loggedIn(); }
  [[nodiscard]] int activations() const { return network_->activations(); }
  [[nodiscard]] const std::optional<AppRequest>& lastAppRequest() const { return network_->lastAppRequest(); }
  [[nodiscard]] const std::optional<LinkShare>& lastShare() const { return network_->lastShare(); }

  [[nodiscard]] const std::vector<std::string>& calls() const { return network_->calls(); }
  void clearCalls() { network_->clearCalls(); }
  void deliverNow() { network_->deliverNow(); }
  [[nodiscard]] std::size_t pending() const { return network_->pending(); }

 private:
  SimulatedSocial* network_;
};

}  // namespace hd::sdk
