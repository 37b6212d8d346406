/*
 * Finds the simulated network behind a world's second-network SDK and lets tests queue their own
 * events on it.
 */
#include "sdk/secondnet/SecondNetDriver.h"

#include <cassert>

#include "engine/scene/World.h"

namespace hd::sdk {

namespace {
SimulatedSecondNet& simulated(World& world) {
  auto* network = dynamic_cast<SimulatedSecondNet*>(&SecondNetSdk::of(world));
  assert(network && "the world runs another second-network SDK than the simulated one");
  return *network;
}
}  // namespace

SecondNetDriver::SecondNetDriver(World& world) : AdDriver(simulated(world)), network_(&simulated(world)) {}

void SecondNetDriver::raise(std::function<void(SecondNetEvents&)> raiseEvents, double delaySeconds) {
  // Holds the network pointer and not the driver, so the driver may be gone when the delivery
  // runs.
  network_->post(delaySeconds,
                 [network = network_, raiseEvents = std::move(raiseEvents)] { raiseEvents(network->events()); });
}

}  // namespace hd::sdk
