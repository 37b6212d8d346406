/*
 * Moves colliders in and out of the physics scene as they are enabled and disabled, and turns
 * their local sizes into world-unit shapes. Negative sizes count as positive, and the scale passed
 * in is expected to be non-negative already.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace hd {

// Leaves directly, since a virtual onDisable call from here would no longer reach a derived
// override.
Collider::~Collider() { leaveSimulation(); }

void Collider::onEnable() {
  // An existing state means the collider is already in a scene, so it is not added twice.
  if (!state_) PhysicsWorld::of(world()).scene_->add(*this);
}

void Collider::onDisable() { leaveSimulation(); }

void Collider::leaveSimulation() {
  if (scene_) scene_->remove(*this);
}

ColliderShape BoxCollider::shape(Vec3 s) const {
  ColliderShape out;
  out.kind = ColliderShape::Kind::Box;
  out.halfExtents = {std::abs(size.x) * s.x * 0.5f, std::abs(size.y) * s.y * 0.5f, std::abs(size.z) * s.z * 0.5f};
  return out;
}

ColliderShape SphereCollider::shape(Vec3 s) const {
  ColliderShape out;
  out.kind = ColliderShape::Kind::Sphere;
  // A sphere cannot stretch, so the largest scale wins: radius 0.5 at scale (1, 3, 2) becomes 1.5.
  out.radius = std::abs(radius) * std::max({s.x, s.y, s.z});
  return out;
}

ColliderShape CapsuleCollider::shape(Vec3 s) const {
  ColliderShape out;
  out.kind = ColliderShape::Kind::Capsule;
  out.axis = direction;
  // Length follows the capsule's own axis and radius the larger of the other two. Along Y, radius
  // 0.5 and height 2 at scale (1, 3, 2) give 1 and 6.
  float along = s.y, across = std::max(s.x, s.z);
  if (direction == CapsuleAxis::X) {
    along = s.x;
    across = std::max(s.y, s.z);
  } else if (direction == CapsuleAxis::Z) {
    along = s.z;
    across = std::max(s.x, s.y);
  }
  out.radius = std::abs(radius) * across;
  out.height = std::abs(height) * along;
  return out;
}

void FieldCodec<CapsuleAxis>::read(const Json& j, CapsuleAxis& out, LoadContext& ctx) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "x" || s == "X") return void(out = CapsuleAxis::X);
    if (s == "y" || s == "Y") return void(out = CapsuleAxis::Y);
    if (s == "z" || s == "Z") return void(out = CapsuleAxis::Z);
  } else if (j.is_number_integer() && j.get<std::int64_t>() >= 0 && j.get<std::int64_t>() <= 2) {
    // The range check above matches the enum's values 0 to 2.
    out = static_cast<CapsuleAxis>(j.get<std::int64_t>());
    return;
  }
  ctx.fail("expected \"x\", \"y\" or \"z\"");
}

}  // namespace hd
