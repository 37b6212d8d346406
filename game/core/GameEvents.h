#pragma once
// The few things that happen in a run that other parts of the game react to, as a
// world service. A handler belongs to its component and dies with it, so a label or a
// sound player gone with an earlier scene load is never called.
//
// Siblings (player, hazards, garage, sound, ads, ...) talk to each other through these
// events or through the small interfaces in game/core, never through each other's
// components. An event is used only where the listeners' work may run at the moment of
// publishing without changing the order of a step; where it would, the caller reaches
// the one implementation through core directly (see Registered.h).
#include "sdk/common/Event.h"

namespace hd {

class World;

// Subscribing, unsubscribing and emitting work as for an SDK's events:
//   GameEvents::of(world()).coinsChanged.subscribe(*this, &ShopManager::onCoinsChanged);
struct GameEvents {
  static GameEvents& of(World& world);

  sdk::Event<> levelCompleted;   // the moment the win is shown (the win sound)
  sdk::Event<> levelFailed;      // the moment the crash is taken as the outcome
  sdk::Event<int> coinsChanged;  // the stored balance after a write
  sdk::Event<int> carChosen;     // the index of the car the player now drives
};

}  // namespace hd
