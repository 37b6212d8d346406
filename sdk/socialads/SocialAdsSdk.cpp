#include "sdk/socialads/SocialAdsSdk.h"

#include "engine/scene/World.h"
#include "sdk/socialads/SimulatedSocialAds.h"

namespace hd::sdk {

SocialAdsSdk& SocialAdsSdk::of(World& world) {
  if (auto* sdk = world.system<SocialAdsSdk>()) return *sdk;
  auto simulated = std::make_unique<SimulatedSocialAds>(SocialAdsConfig::read());
  SocialAdsSdk& sdk = *simulated;
  world.addSystem(FramePhase::Tweens, std::move(simulated));
  return sdk;
}

SocialAdsSdk& SocialAdsSdk::current() { return of(World::current()); }

}  // namespace hd::sdk
