/*
 * Makes a single launch per start: a delayed call draws one point and spawns the aircraft there,
 * as a child of the airfield and with the point's rotation.
 */
#include "game/hazards/AirPortScript.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace hd {

// Game time: a paused level holds the take-off back.
void AirPortScript::onStart() { callLater("TakeOffPlane", 0.2f); }

void AirPortScript::TakeOffPlane() {
  if (planePos.empty()) return;
  if (!aircraftPrefab) {
    Log::errorf("airfield '{}' has no aircraft template; nothing takes off", entity().path());
    return;
  }
  const int count = static_cast<int>(planePos.size());
  // The upper end is excluded, so 3 points give 0, 1 or 2. A missing point ends the launch without
  // another draw.
  const int index = world().random().intRange(0, count);
  if (index < 0 || index >= count) return;
  const Entity* point = planePos[static_cast<std::size_t>(index)].get();
  if (!point) {
    Log::errorf("airfield '{}' take-off point {} is missing; nothing takes off", entity().path(), index);
    return;
  }
  world().spawn(*aircraftPrefab, &entity(), point->transform().position(), point->transform().rotation());
}

}  // namespace hd
