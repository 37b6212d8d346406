#pragma once
// Volumes that touch. A collider is part of the nearest enabled RigidBody on its entity
// or above it; with none, it is static. `center` and the sizes are in the entity's
// local space and grow with its world scale.
//
// Contacts are reported once, when a pair starts touching, to every component (enabled
// or not) of both sides:
//   - onTriggerBegin when either collider is a trigger,
//   - onCollisionBegin when both are solid,
// and only where at least one side belongs to a rigid body, kinematic ones included:
// two static colliders never report, nor do two colliders of the same body.
// A side is the collider's entity and, when the collider sits below its body's entity,
// that entity as well, so behaviour on a car's root hears what its model's colliders
// touch. Contact::other is the other side's body entity (its collider's entity when it
// has no body), which is the object whose tag a reaction reads; Contact::normal points
// from the other side towards this one, and relativeVelocity is the other side's
// velocity minus this side's at the contact point.
//
// A disabled collider, or one on an inactive entity, is out of the simulation: it
// touches nothing, and enabling it again reports what it then touches anew.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

namespace hd {

namespace detail {
class PhysicsScene;
struct ColliderState;
}  // namespace detail

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };

// The shape in world units, as the simulation builds it.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 halfExtents{};  // box
  float radius = 0;    // sphere, capsule
  float height = 0;    // capsule, end to end
  CapsuleAxis axis = CapsuleAxis::Y;
  constexpr bool operator==(const ColliderShape&) const = default;
};

class Collider : public Component {
 public:
  Collider() = default;
  ~Collider() override;

  bool trigger = false;
  Vec3 center{};

  // The shape for an entity whose world scale is `worldScale` (components >= 0).
  [[nodiscard]] virtual ColliderShape shape(Vec3 worldScale) const = 0;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class detail::PhysicsScene;
  void leaveSimulation();

  detail::PhysicsScene* scene_ = nullptr;
  detail::ColliderState* state_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  [[nodiscard]] ColliderShape shape(Vec3 worldScale) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  [[nodiscard]] ColliderShape shape(Vec3 worldScale) const override;
};

// A cylinder with round ends along `direction`; `height` runs from end to end.
class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  CapsuleAxis direction = CapsuleAxis::Y;
  [[nodiscard]] ColliderShape shape(Vec3 worldScale) const override;
};

// "x", "y", "z" or 0, 1, 2.
template <>
struct FieldCodec<CapsuleAxis> {
  static void read(const Json& j, CapsuleAxis& out, LoadContext& ctx);
  static constexpr bool kNoReferences = true;
  static void remap(CapsuleAxis&, const RemapTable&) {}
};

}  // namespace hd
