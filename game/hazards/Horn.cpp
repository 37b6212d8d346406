/*
 * Filters trigger contacts by the Vehicle tag and hands the position of each match to GameSounds,
 * if the world has one.
 */
#include "game/hazards/Horn.h"

#include "engine/scene/Entity.h"
#include "game/core/GameSounds.h"
#include "game/core/Tags.h"

namespace hd {

void Horn::onTriggerBegin(Contact& contact) {
  const Entity* other = contact.other.get();
  if (!other || other->tag != tags::Vehicle) return;
  if (GameSounds* sounds = GameSounds::of(world())) sounds->PlayHornAt(other->transform().position());
}

}  // namespace hd
