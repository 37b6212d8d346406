#pragma once
// What a test does with any simulated ad network: play the viewer of the ad on screen,
// script whether loads find an ad, and decide when promised events come.
#include <initializer_list>
#include <string>
#include <vector>

#include "sdk/common/SimulatedAdNetwork.h"

namespace hd::sdk {

class AdDriver {
 public:
  explicit AdDriver(SimulatedAdNetwork& network) : network_(&network) {}

  [[nodiscard]] AdOverlay* overlay() const { return network_->overlay(); }
  [[nodiscard]] bool showing() const { return network_->showing(); }
  // Watches the ad on screen to its end and closes it; false when none is shown.
  bool watchToEnd();
  // Closes the ad on screen before its end; false when none is shown or its close
  // control is not there yet.
  bool closeEarly();
  bool click();

  // The next loads find an ad (true) or not (false), whatever the fill rate.
  void scriptFill(bool filled) { network_->dice().script(filled); }
  void scriptFills(std::initializer_list<bool> answers) {
    for (bool a : answers) scriptFill(a);
  }
  // Delivers every promised event now instead of after its latency.
  void deliverNow() { network_->deliverNow(); }
  [[nodiscard]] std::size_t pending() const { return network_->pending(); }

  [[nodiscard]] const std::vector<std::string>& calls() const { return network_->calls(); }
  void clearCalls() { network_->clearCalls(); }

 private:
  SimulatedAdNetwork* network_;
};

}  // namespace hd::sdk
