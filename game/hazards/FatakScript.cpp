#include "game/hazards/FatakScript.h"

#include "engine/anim/AnimationController.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace hd {

void FatakScript::onStart() { startRoutine(openColse()); }

Routine FatakScript::openColse() {
  // intRange excludes its upper end and gives minNo for an empty range.
  const int wait = world().random().intRange(minNo, maxNo);
  co_await waitSeconds(wait);
  isOpen = !isOpen;
  if (auto* anim = get<AnimationController>()) anim->setBool("isOpen", isOpen);
  // The next phase runs in a routine of its own; this one ends here.
  startRoutine(openColse());
}

}  // namespace hd
