#pragma once
// Which implementation of each SDK a world uses. The app chooses one per SDK when it
// builds its world (app/SdkChoice.cpp: the simulated stand-ins today, a real client
// library tomorrow). The SDK is made from that choice the first time the game asks for
// it and then steps in the world's Services phase at its fixed place. A world nobody
// chose for (a bare test world) gets the simulated SDK, and the log says so.
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace hd::sdk {

// The services' fixed order within the Services phase.
enum class ServiceOrder { Mediation, SecondNet, SocialAds, Social };

// A world's choice for `Sdk`: builds the implementation and attaches it to the world.
template <class Sdk>
struct SdkChoice {
  std::function<Sdk&(World&)> attach;
};

template <class Sdk>
void choose(World& world, std::function<Sdk&(World&)> attach) {
  world.service<SdkChoice<Sdk>>().attach = std::move(attach);
}

// Attaches `impl` to the world's Services phase at `order`.
template <class Impl>
Impl& attachService(World& world, ServiceOrder order, std::unique_ptr<Impl> impl) {
  Impl& ref = *impl;
  world.addSystem(FramePhase::Services, std::move(impl), static_cast<int>(order));
  return ref;
}

// The SDK of `world`: the one attached, else one made as the world's choice says, else
// the simulated one.
template <class Sdk>
Sdk& sdkOf(World& world, const char* name, Sdk& (*simulated)(World&)) {
  if (auto* sdk = world.system<Sdk>()) return *sdk;
  if (const auto* choice = world.findService<SdkChoice<Sdk>>(); choice && choice->attach) return choice->attach(world);
  Log::infof("{}: no SDK was chosen for this world; the simulated one stands in", name);
  return simulated(world);
}

}  // namespace hd::sdk
