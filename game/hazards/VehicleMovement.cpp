#include "game/hazards/VehicleMovement.h"

#include "engine/physics/RigidBody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/PathFollower.h"
#include "game/core/Tags.h"
#include "game/hazards/BodyColour.h"
#include "game/hazards/LaneManager.h"

namespace hd {

// Runs on the car's first frame only, not when it is recycled: a car keeps the colour
// drawn then for the whole level, and a car that first drives after a recycle gets its
// tag and colour at that point.
void VehicleMovement::onStart() {
  entity().tag = tags::Vehicle;
  if (vehicleMat.empty()) return;
  if (!myMesh) myMesh = entity().findInChildren<MeshView>();
  paintBodyColour(world().random(), myMesh.get(), vehicleMat);
}

void VehicleMovement::onUpdate() {
  if (!game_) game_ = &GameManager::of(world());
  if (game_->isGameOver || isFall || isSplineCar) return;
  transform().translate({0, 0, Speed * world().time().delta()}, Space::Self);
}

void VehicleMovement::OnGamePausebt() { world().time().setScale(0); }

void VehicleMovement::fall(bool stopFollower) {
  isFall = true;
  setEnabled(false);
  if (stopFollower)
    if (auto* follower = get<PathFollower>()) follower->Stop();
  // A driving car rides a kinematic body, which is cheap to move every frame; the fall
  // hands it to the simulation, free of every lock, to tumble and come to rest.
  if (auto* body = get<RigidBody>()) {
    body->freezePosition = AxisLocks::none();
    body->freezeRotation = AxisLocks::none();
    body->isKinematic = false;
    body->useGravity = true;
  }
  transform().rotate({0, 0, 90}, Space::Self);
}

void VehicleMovement::onCollisionBegin(Contact& contact) {
  const Entity* other = contact.other.get();
  if (!other) return;
  if (other->tag == tags::Player) {
    // The player's own crash reaction may have run first for this touch; then the
    // level is already over and the car stays on its wheels.
    if (GameManager::of(world()).isGameOver) return;
    fall(true);
  }
  // Only the player's touch stops a path-driven car: one knocked over by another
  // vehicle leaves its follower running.
  if (other->tag == tags::Vehicle && !isFall) fall(false);
}

void VehicleMovement::onTriggerBegin(Contact& contact) {
  const Entity* other = contact.other.get();
  if (!other || other->tag != tags::Wall) return;
  // Off first: the lane then picks the first idle car, which may be this one.
  entity().setActive(false);
  if (auto* lane = entity().findInParents<LaneManager>()) lane->reAliveCar(isLeftCar, transform().localPosition().z);
}

}  // namespace hd
