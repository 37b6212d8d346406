/*
 * Supplies a world's social ad SDK, with the simulated network as the default. showOn runs before
 * attachService because the move leaves the local pointer empty.
 */
#include "sdk/socialads/SocialAdsSdk.h"

#include "engine/scene/World.h"
#include "sdk/common/SdkChoice.h"
#include "sdk/socialads/SimulatedSocialAds.h"

namespace hd::sdk {

SocialAdsSdk& SocialAdsSdk::of(World& world) { return sdkOf<SocialAdsSdk>(world, "social ads", &simulated); }

SocialAdsSdk& SocialAdsSdk::simulated(World& world) {
  auto network = std::make_unique<SimulatedSocialAds>(world, SocialAdsConfig::read(world.settings()));
  network->showOn(world);
  return attachService(world, ServiceOrder::SocialAds, std::move(network));
}

}  // namespace hd::sdk
