#include "sdk/mediation/MediationSdk.h"

#include "engine/scene/World.h"
#include "sdk/mediation/SimulatedMediation.h"

namespace hd::sdk {

MediationSdk& MediationSdk::of(World& world) {
  if (auto* sdk = world.system<MediationSdk>()) return *sdk;
  auto simulated = std::make_unique<SimulatedMediation>(MediationConfig::read());
  MediationSdk& sdk = *simulated;
  world.addSystem(FramePhase::Tweens, std::move(simulated));
  return sdk;
}

MediationSdk& MediationSdk::current() { return of(World::current()); }

}  // namespace hd::sdk
