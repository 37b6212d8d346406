/*
 * Binds the test driver to the world's social ad SDK, which has to be the simulated one; another
 * SDK trips the assert where asserts are enabled.
 */
#include "sdk/socialads/SocialAdsDriver.h"

#include <cassert>

#include "engine/scene/World.h"

namespace hd::sdk {

namespace {
SimulatedSocialAds& simulated(World& world) {
  auto* network = dynamic_cast<SimulatedSocialAds*>(&SocialAdsSdk::of(world));
  assert(network && "the world runs another social ad SDK than the simulated one");
  return *network;
}
}  // namespace

SocialAdsDriver::SocialAdsDriver(World& world) : AdDriver(simulated(world)), network_(&simulated(world)) {}

}  // namespace hd::sdk
