#include "game/hazards/AircraftMoving.h"

#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"

namespace hd {

void AircraftMoving::onStart() { world().destroy(entity(), AutodestroyTime); }

void AircraftMoving::onUpdate() {
  // A translation is not scaled with the object, so any size of aircraft flies at Speed.
  transform().translate({0, 0, Speed * world().time().delta()}, Space::Self);
  // Only ever muted: once the switch has been seen off, this aircraft stays silent.
  if (!GameManager::of(world()).isSoundOn)
    if (auto* source = get<AudioSource>()) source->setMute(true);
}

}  // namespace hd
