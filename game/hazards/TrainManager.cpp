#include "game/hazards/TrainManager.h"

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GameManager.h"
#include "game/hazards/Train.h"

namespace hd {

void TrainManager::onStart() {
  if (!train) Log::errorf("crossing '{}' has no train", entity().path());
  if (!Crossing) Log::errorf("crossing '{}' has no crossing signal", entity().path());
  if (train)
    if (auto* t = train->get<Train>()) t->Speed = LaneSpeed;
  // Read once: switching the sound on or off during the level changes nothing here.
  const bool mute = !GameManager::of(world()).isSoundOn;
  if (train)
    if (auto* source = train->get<AudioSource>()) source->setMute(mute);
  if (Crossing)
    if (auto* source = Crossing->get<AudioSource>()) source->setMute(mute);
}

void TrainManager::reAliveTrain(bool leftCar, float z) {
  if (!train) return;
  train->setActive(true);
  const Vec3 start = leftCar ? LeftStartPoint : RightStartPoint;
  train->transform().setLocalPosition({start.x, start.y, z});
  train->transform().setLocalRotation(Quat::euler(0, leftCar ? 90.0f : -90.0f, 0));
}

void TrainManager::AlertOn() { alert(2.5f, "CrossingAlert"); }
void TrainManager::AlertOff() { alert(2.0f, "idle"); }

void TrainManager::alert(float scale, const char* state) {
  if (!Crossing) return;
  auto& tweens = TweenSystem::of(world());
  // A new alert takes over from the current scale; an unfinished earlier one would
  // otherwise keep pulling the other way.
  tweens.killTweensOf(*Crossing);
  tweens.scaleTo(*Crossing, {scale, scale, scale}, 0.5f);
  if (auto* anim = Crossing->get<AnimationController>()) anim->play(state);
}

}  // namespace hd
