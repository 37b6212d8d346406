#include "game/hazards/Horn.h"

#include "game/sound/audiomanager.h"
#include "engine/scene/Entity.h"

namespace hd {

void Horn::onTriggerBegin(Contact& contact) {
  const Entity* other = contact.other.get();
  if (!other || other->tag != "Vehicle") return;
  if (audiomanager* sounds = audiomanager::instance(world()).get()) sounds->PlayHorn();
}

}  // namespace hd
