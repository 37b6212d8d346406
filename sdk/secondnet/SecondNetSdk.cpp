/*
 * Gives a world its second-network SDK, with a simulated network as the maker handed to sdkOf().
 */
#include "sdk/secondnet/SecondNetSdk.h"

#include "engine/scene/World.h"
#include "sdk/common/SdkChoice.h"
#include "sdk/secondnet/SimulatedSecondNet.h"

namespace hd::sdk {

SecondNetSdk& SecondNetSdk::of(World& world) { return sdkOf<SecondNetSdk>(world, "second network", &simulated); }

SecondNetSdk& SecondNetSdk::simulated(World& world) {
  auto network = std::make_unique<SimulatedSecondNet>(world, SecondNetConfig::read(world.settings()));
  // The overlay has to be set up before the next statement, which moves the pointer away.
  network->showOn(world);
  return attachService(world, ServiceOrder::SecondNet, std::move(network));
}

}  // namespace hd::sdk
