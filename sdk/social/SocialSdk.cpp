/*
 * Gets a world's social SDK through sdkOf, handing it simulated(), which attaches a
 * SimulatedSocial configured from the world's settings.
 */
#include "sdk/social/SocialSdk.h"

#include "engine/scene/World.h"
#include "sdk/common/SdkChoice.h"
#include "sdk/social/SimulatedSocial.h"

namespace hd::sdk {

SocialSdk& SocialSdk::of(World& world) { return sdkOf<SocialSdk>(world, "social network", &simulated); }

SocialSdk& SocialSdk::simulated(World& world) {
  return attachService(world, ServiceOrder::Social,
                       std::make_unique<SimulatedSocial>(world, SocialConfig::read(world.settings())));
}

}  // namespace hd::sdk
