#pragma once
// Chooses the simulated stand-in for every SDK of a world (what the app chooses today,
// and what the test fixture chooses always).
namespace hd {
class World;
}

namespace hd::sdk {

void chooseSimulatedSdks(World& world);

}  // namespace hd::sdk
