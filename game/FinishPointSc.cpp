#include "game/FinishPointSc.h"

#include "engine/scene/Entity.h"

namespace hd {

void FinishPointSc::onTriggerBegin(Contact& contact) {
  // The player's arrival is handled by the car; nothing to do here.
  if (contact.other && contact.other->tag == "Player") return;
}

}  // namespace hd
