#pragma once
// What a contact hook is told about the other side of a touch.
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"

namespace hd {

class Entity;
class Component;

struct Contact {
  Ref<Entity> other;             // the entity on the other side
  Ref<Component> otherCollider;  // the collider that touched (null where there is none)
  Vec3 point{};
  Vec3 normal{};
  Vec3 relativeVelocity{};
};

}  // namespace hd
