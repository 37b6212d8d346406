/*
 * Each update shifts the transform by speed times the frame's delta, so speed 6 covers 3 units in
 * half a second at any frame rate.
 */
#include "game/hazards/RightCar.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/core/Tags.h"

namespace hd {

void RightCar::MoveEnemy() { transform().translate({-speed * world().time().delta(), 0, 0}, Space::Self); }

void RightCar::onCollisionBegin(Contact& contact) {
  const Entity* other = contact.other.get();
  if (!other || other->tag != tags::endmove) return;
  if (auto* body = get<RigidBody>()) body->sleep();
}

}  // namespace hd
