/*
 * Finds the simulated network behind a world's mediation SDK and lets tests queue their own events
 * on it.
 */
#include "sdk/mediation/MediationDriver.h"

#include <cassert>

#include "engine/scene/World.h"

namespace hd::sdk {

namespace {
SimulatedMediation& simulated(World& world) {
  auto* network = dynamic_cast<SimulatedMediation*>(&MediationSdk::of(world));
  assert(network && "the world runs another mediation SDK than the simulated one");
  return *network;
}
}  // namespace

MediationDriver::MediationDriver(World& world) : AdDriver(simulated(world)), network_(&simulated(world)) {}

void MediationDriver::raise(std::function<void(MediationEvents&)> raiseEvents, double delaySeconds) {
  // Captures the network pointer and not the driver, so a driver may go out of scope before its
  // delivery runs.
  network_->post(delaySeconds,
                 [network = network_, raiseEvents = std::move(raiseEvents)] { raiseEvents(network->events()); });
}

}  // namespace hd::sdk
