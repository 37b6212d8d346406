#include "sdk/secondnet/SecondNetSdk.h"

#include "engine/scene/World.h"
#include "sdk/secondnet/SimulatedSecondNet.h"

namespace hd::sdk {

SecondNetSdk& SecondNetSdk::of(World& world) {
  if (auto* sdk = world.system<SecondNetSdk>()) return *sdk;
  auto simulated = std::make_unique<SimulatedSecondNet>(SecondNetConfig::read());
  SecondNetSdk& sdk = *simulated;
  world.addSystem(FramePhase::Tweens, std::move(simulated));
  return sdk;
}

SecondNetSdk& SecondNetSdk::current() { return of(World::current()); }

}  // namespace hd::sdk
