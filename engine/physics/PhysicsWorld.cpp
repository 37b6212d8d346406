/*
 * Forwards stepping, gravity and counts to a PhysicsScene it owns, and attaches itself to a World
 * as a frame system the first time physics is asked for.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/PhysicsScene.h"
#include "engine/scene/World.h"

namespace hd {

PhysicsWorld& PhysicsWorld::of(World& world) {
  if (PhysicsWorld* existing = world.system<PhysicsWorld>()) return *existing;
  auto owned = std::make_unique<PhysicsWorld>(world);
  // Taken before the move below gives `owned` away; the object keeps its heap address, so the
  // reference stays good.
  PhysicsWorld& physics = *owned;
  world.addSystem(FramePhase::Physics, std::move(owned));
  return physics;
}

PhysicsWorld* PhysicsWorld::find(const World& world) { return world.system<PhysicsWorld>(); }

PhysicsWorld::PhysicsWorld(const World& world) : scene_(std::make_unique<detail::PhysicsScene>(world)) {}
// Defined here because the header only forward-declares PhysicsScene, and unique_ptr needs the
// complete type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::step(float delta) { scene_->step(delta); }
void PhysicsWorld::beforeNewLevel() { scene_->letParkedGo(); }

Vec3 PhysicsWorld::gravity() const { return scene_->gravity(); }
void PhysicsWorld::setGravity(Vec3 g) { scene_->setGravity(g); }

std::size_t PhysicsWorld::bodyCount() const { return scene_->bodyCount(); }
std::size_t PhysicsWorld::colliderCount() const { return scene_->colliderCount(); }
std::size_t PhysicsWorld::simulatedObjectCount() const { return scene_->objectCount(); }

}  // namespace hd
