#pragma once
// A simulated ad network: the service frame plus what every ad network shares, the
// answer to a load (filled, or an error code and text) and the one full-screen ad it
// shows at a time.
#include <memory>
#include <string>

#include "sdk/common/AdNetworkConfig.h"
#include "sdk/common/AdOverlay.h"
#include "sdk/common/AdOverlayView.h"
#include "sdk/common/FillDice.h"
#include "sdk/common/SimulatedService.h"

namespace hd {
class World;
}

namespace hd::sdk {

class SimulatedAdNetwork : public SimulatedService {
 public:
  [[nodiscard]] virtual AdNetworkConfig& adConfig() = 0;
  // The ad this network has on screen, or null.
  [[nodiscard]] AdOverlay* overlay() const { return overlay_ && overlay_->open() ? overlay_.get() : nullptr; }
  [[nodiscard]] bool showing() const { return overlay() != nullptr; }
  // Tests script whether the next loads find an ad.
  [[nodiscard]] FillDice& dice() { return dice_; }

  // Shows the network's ads as UI entities of `world` (a network made without a world,
  // in a unit test, shows them to tests only).
  void showOn(World& world) { world_ = &world; }

  // Whether the application is paused; a paused network stands still.
  [[nodiscard]] bool paused() const { return paused_; }

 protected:
  SimulatedAdNetwork(std::string name, World& world);

  struct LoadAnswer {
    bool filled = false;
    int code = 0;
    std::string text;
  };
  // Decides a load now: offline, no fill, or an ad.
  [[nodiscard]] LoadAnswer answerLoad();
  AdOverlay& openOverlay(AdOverlay::Kind kind, std::string placement, AdOverlay::Listener listener);
  void setPaused(bool paused) { paused_ = paused; }

  void advance(double realSeconds) override;

 private:
  FillDice dice_;
  std::unique_ptr<AdOverlay> overlay_;
  std::unique_ptr<AdOverlayView> view_;  // after the overlay: it goes first
  World* world_ = nullptr;
  bool paused_ = false;
};

}  // namespace hd::sdk
