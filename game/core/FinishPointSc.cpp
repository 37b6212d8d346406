#include "game/core/FinishPointSc.h"

#include "engine/scene/Entity.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "game/core/Tags.h"

namespace hd {

void FinishPointSc::placeEffectAtFinish(World& world, const Template* effect) {
  FinishPointSc* finish = world.findFirst<FinishPointSc>();
  if (!finish || !effect || !effect->root) return;
  const Vec3 at = finish->transform().position();
  world.spawn(*effect, nullptr, {at.x, 0, at.z}, effect->root->transform().localRotation());
}

void FinishPointSc::onTriggerBegin(Contact& contact) {
  // The player's arrival is handled by the car; nothing to do here.
  if (contact.other && contact.other->tag == tags::Player) return;
}

}  // namespace hd
