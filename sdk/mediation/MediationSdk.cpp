/*
 * Gives a world its mediation SDK, with a simulated network as the maker handed to sdkOf().
 */
#include "sdk/mediation/MediationSdk.h"

#include "engine/scene/World.h"
#include "sdk/common/SdkChoice.h"
#include "sdk/mediation/SimulatedMediation.h"

namespace hd::sdk {

MediationSdk& MediationSdk::of(World& world) { return sdkOf<MediationSdk>(world, "mediation", &simulated); }

MediationSdk& MediationSdk::simulated(World& world) {
  auto network = std::make_unique<SimulatedMediation>(world, MediationConfig::read(world.settings()));
  // The overlay has to be set up before the next statement, which moves the pointer away.
  network->showOn(world);
  return attachService(world, ServiceOrder::Mediation, std::move(network));
}

}  // namespace hd::sdk
