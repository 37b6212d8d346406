#include "sdk/social/SocialSdk.h"

#include "engine/scene/World.h"
#include "sdk/social/SimulatedSocial.h"

namespace hd::sdk {

SocialSdk& SocialSdk::of(World& world) {
  if (auto* sdk = world.system<SocialSdk>()) return *sdk;
  auto simulated = std::make_unique<SimulatedSocial>(SocialConfig::read());
  SocialSdk& sdk = *simulated;
  world.addSystem(FramePhase::Tweens, std::move(simulated));
  return sdk;
}

SocialSdk& SocialSdk::current() { return of(World::current()); }

}  // namespace hd::sdk
