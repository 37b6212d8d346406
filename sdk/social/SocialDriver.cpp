/*
 * Binds a driver to the social SDK that SocialSdk::of returns for the world, asserting that it is
 * the simulated one.
 */
#include "sdk/social/SocialDriver.h"

#include <cassert>

#include "engine/scene/World.h"

namespace hd::sdk {

namespace {
SimulatedSocial& simulated(World& world) {
  auto* network = dynamic_cast<SimulatedSocial*>(&SocialSdk::of(world));
  assert(network && "the world runs another social SDK than the simulated one");
  return *network;
}
}  // namespace

SocialDriver::SocialDriver(World& world) : network_(&simulated(world)) {}

}  // namespace hd::sdk
