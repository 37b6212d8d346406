/*
 * Decides loads and drives the network's single ad. openOverlay() creates the ad and, when a world
 * was given, its view; advance() then steps the base service, the ad and the view in that order.
 * The configuration is consulted at each load and show, so a change affects the next one, not an
 * ad already open.
 */
#include "sdk/common/SimulatedAdNetwork.h"

#include "engine/scene/World.h"

namespace hd::sdk {

SimulatedAdNetwork::SimulatedAdNetwork(std::string name, World& world)
    : SimulatedService(name, world.time()), dice_(world.settings(), name) {}

SimulatedAdNetwork::LoadAnswer SimulatedAdNetwork::answerLoad() {
  const AdNetworkConfig& c = adConfig();
  if (!c.online) return {false, c.offlineCode, c.offlineText};
  // Rolled only while online, so an offline load uses up no scripted answer.
  if (!dice_.roll(c.fillRate)) return {false, c.noFillCode, c.noFillText};
  return {true, 0, {}};
}

AdOverlay& SimulatedAdNetwork::openOverlay(AdOverlay::Kind kind, std::string placement, AdOverlay::Listener listener) {
  const AdNetworkConfig& c = adConfig();
  AdOverlay::Details details;
  details.network = name();
  details.kind = kind;
  details.placement = std::move(placement);
  details.seconds = kind == AdOverlay::Kind::Rewarded ? c.rewardedSeconds : c.interstitialSeconds;
  details.closeAfterSeconds = c.closeAfterSeconds;
  details.viewer = c.viewer;
  // The old view refers to the old overlay, which the next assignment destroys, so the view goes
  // first.
  view_.reset();
  overlay_ = std::make_unique<AdOverlay>(std::move(details), std::move(listener));
  if (world_) view_ = std::make_unique<AdOverlayView>(*world_, *overlay_);
  return *overlay_;
}

void SimulatedAdNetwork::advance(double realSeconds) {
  // A closed overlay is dropped here, never inside its own listener.
  if (overlay_ && !overlay_->open()) {
    view_.reset();
    overlay_.reset();
  }
  // A closed ad is dropped even while paused; deliveries and the countdown wait.
  if (paused_) return;
  SimulatedService::advance(realSeconds);
  if (overlay_) overlay_->advance(realSeconds);
  if (view_) view_->update();
}

}  // namespace hd::sdk
