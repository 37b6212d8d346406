/*
 * Gives a caller the event set belonging to its own world.
 */
#include "game/core/GameEvents.h"

#include "engine/scene/World.h"

namespace hd {

GameEvents& GameEvents::of(World& world) { return world.service<GameEvents>(); }

}  // namespace hd
