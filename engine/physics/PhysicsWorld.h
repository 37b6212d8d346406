#pragma once
// The simulation of one world, stepped at the physics phase of the frame (which the
// frame loop skips while the time scale is 0). A step:
//   1. takes in what changed since the last one: colliders and bodies that came or
//      went, field changes, and every transform moved by code;
//   2. advances the simulation in sub-steps of at most 1/120 s, kinematic bodies
//      gliding from their last pose to their transform's;
//   3. writes the poses of dynamic bodies back to their transforms;
//   4. reports the pairs that started touching (see Collider.h), in a fixed order.
// Contact hooks run after the simulation is done with the step, so they may move,
// enable, disable, spawn and destroy anything.
//
// Components attach it to their world when they first need it; nothing else has to.
#include <cstddef>
#include <memory>

#include "engine/math/Vec3.h"
#include "engine/scene/FrameSystem.h"

namespace hd {

class World;
class RigidBody;
class Collider;

namespace detail {
class PhysicsScene;
}

class PhysicsWorld final : public FrameSystem {
 public:
  // The physics of `world`, attached to it on first use.
  static PhysicsWorld& of(World& world);
  // Null while `world` has none.
  static PhysicsWorld* find(const World& world);

  explicit PhysicsWorld(const World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void step(float delta) override;
  // What a retry would have handed back is no use to another level, and would stand
  // beside it in memory while it is read.
  void beforeNewLevel() override;

  [[nodiscard]] Vec3 gravity() const;
  void setGravity(Vec3 g);

  // What the simulation holds right now, for tests and benchmarks.
  [[nodiscard]] std::size_t bodyCount() const;
  [[nodiscard]] std::size_t colliderCount() const;
  // Objects the underlying engine knows: one per body, one per static or trigger collider.
  [[nodiscard]] std::size_t simulatedObjectCount() const;

 private:
  friend class RigidBody;
  friend class Collider;
  std::unique_ptr<detail::PhysicsScene> scene_;
};

}  // namespace hd
