/*
 * Passes velocity and sleep calls to the scene while `scene_` is set; without one, velocities are
 * kept in and read from the pending fields.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsScene.h"
#include "engine/physics/PhysicsWorld.h"

namespace hd {

// The scene's state points at this component, so it must leave even if onDisable did not run
// first.
RigidBody::~RigidBody() { leaveSimulation(); }

void RigidBody::onEnable() {
  if (!state_) PhysicsWorld::of(world()).scene_->add(*this);
}

void RigidBody::onDisable() { leaveSimulation(); }

void RigidBody::leaveSimulation() {
  if (scene_) scene_->remove(*this);
}

Vec3 RigidBody::velocity() const { return scene_ ? scene_->velocity(*this) : pendingVelocity_; }

void RigidBody::setVelocity(Vec3 v) {
  if (scene_)
    scene_->setVelocity(*this, v);
  else
    pendingVelocity_ = v;
}

Vec3 RigidBody::angularVelocity() const { return scene_ ? scene_->angularVelocity(*this) : pendingAngularVelocity_; }

void RigidBody::setAngularVelocity(Vec3 w) {
  if (scene_)
    scene_->setAngularVelocity(*this, w);
  else
    pendingAngularVelocity_ = w;
}

// Without a scene the request is dropped, not kept for later as a velocity is.
void RigidBody::sleep() {
  if (scene_) scene_->sleep(*this);
}

void RigidBody::wakeUp() {
  if (scene_) scene_->wakeUp(*this);
}

bool RigidBody::isSleeping() const { return scene_ && scene_->isSleeping(*this); }

}  // namespace hd
