#pragma once
// Puts the colliders of its entity and of its descendants (down to the next RigidBody)
// into the simulation as one body.
//
// Kinematic: follows its transform; whoever moves the entity (game code, a path, a
// tween) moves the body, and it pushes dynamic bodies out of its way. Dynamic: moved
// by the simulation, which writes the pose back to the transform after each step;
// moving the transform of a dynamic body from code places it there (a teleport).
//
// The fields may be changed at any time; the next physics step applies them. That is
// how a kinematic body is handed to the simulation: clear isKinematic, set useGravity,
// release the locks. A body that stops being kinematic starts at rest unless a
// velocity was set.
//
// Locks are along and about world axes and only act on dynamic bodies. A body is in the
// simulation while it is enabled on an active entity; otherwise its colliders count as
// static, or as parts of the next body further up.
#include "engine/math/Vec3.h"
#include "engine/physics/AxisLocks.h"
#include "engine/scene/Component.h"

namespace hd {

namespace detail {
class PhysicsScene;
struct BodyState;
}  // namespace detail

class RigidBody : public Component {
 public:
  RigidBody() = default;
  ~RigidBody() override;

  float mass = 1.0f;  // only dynamic bodies use it; must be above 0
  bool isKinematic = false;
  bool useGravity = true;
  AxisLocks freezePosition;
  AxisLocks freezeRotation;

  // World units per second. Kinematic bodies report the speed their transform moved at;
  // setting it on them does nothing until they turn dynamic.
  [[nodiscard]] Vec3 velocity() const;
  void setVelocity(Vec3 v);
  // Radians per second about the world axes.
  [[nodiscard]] Vec3 angularVelocity() const;
  void setAngularVelocity(Vec3 w);

  // Stops a dynamic body where it is until something touches it, code moves it or
  // wakeUp is called. Kinematic bodies never sleep: they must keep reporting contacts.
  void sleep();
  void wakeUp();
  [[nodiscard]] bool isSleeping() const;

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  friend class detail::PhysicsScene;
  void leaveSimulation();

  detail::PhysicsScene* scene_ = nullptr;
  detail::BodyState* state_ = nullptr;
  Vec3 pendingVelocity_{};
  Vec3 pendingAngularVelocity_{};
};

}  // namespace hd
