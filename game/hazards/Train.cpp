#include "game/hazards/Train.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/RigidBody.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/core/GameSounds.h"
#include "game/core/Tags.h"
#include "game/hazards/BodyColour.h"
#include "game/hazards/TrainManager.h"

namespace hd {

void Train::onStart() {
  entity().tag = tags::Vehicle;
  if (vehicleMat.empty()) return;
  if (!myMesh) {
    Log::errorf("train '{}' has body materials but no mesh to paint; colour unchanged", entity().path());
    return;
  }
  paintBodyColour(world().random(), myMesh.get(), vehicleMat);
}

void Train::onUpdate() {
  // Halted for as long as the level is over or complete: silent every frame, so a
  // source that something switched back on is muted again.
  if (GameManager::of(world()).isGameOver || GameManager::of(world()).isGameComplete) {
    mute();
    return;
  }
  if (isFall) return;
  transform().translate({0, 0, Speed * world().time().delta()}, Space::Self);
}

void Train::OnGamePausebt() { world().time().setScale(0); }

void Train::mute() {
  if (auto* source = get<AudioSource>()) source->setMute(true);
}

TrainManager* Train::manager() const { return entity().findInParents<TrainManager>(); }

void Train::onCollisionBegin(Contact& contact) {
  const Entity* other = contact.other.get();
  if (!other || other->tag != tags::Player || GameManager::of(world()).isGameOver) return;
  isFall = true;
  setEnabled(false);
  if (auto* body = get<RigidBody>()) {
    body->freezePosition = AxisLocks::all();
    body->freezeRotation = AxisLocks::all();
  }
  mute();
  // playSound honours the sound switch, so with the sound off the horn stays silent.
  if (GameSounds* sounds = GameSounds::of(world())) sounds->PlayTrainHorn();
}

void Train::onTriggerBegin(Contact& contact) {
  const Entity* other = contact.other.get();
  if (!other) return;
  if (other->tag == tags::Wall) {
    // Off and at once on again at the start of the same side: the first-frame set-up
    // does not run a second time.
    entity().setActive(false);
    if (TrainManager* m = manager()) m->reAliveTrain(isLeftCar, transform().localPosition().z);
  } else if (other->tag == tags::AlertOn) {
    // One pair of zones serves both directions: a train from the right meets them in
    // the other order, so for it their meanings swap.
    if (TrainManager* m = manager()) isLeftCar ? m->AlertOn() : m->AlertOff();
  } else if (other->tag == tags::AlertOff) {
    if (TrainManager* m = manager()) isLeftCar ? m->AlertOff() : m->AlertOn();
  }
}

}  // namespace hd
