#include "game/sound/audiomanager.h"

#include "engine/core/Random.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/flow/FinishPointSc.h"
#include "game/core/GameManager.h"

namespace hd {

void audiomanager::onStart() {
  if (instance && instance.get() != this) {
    world().destroy(*this);
    return;
  }
  instance = this;
  world().keepAcrossLoads(entity());
}

void audiomanager::playSound(const Ref<AudioClip>& clip, float vol) {
  if (!GameManager::isSoundOn) return;
  // A request without a clip, or with no player alive, leaves nothing behind.
  if (!clip || !instance) return;
  AudioSource& source = instance->entity().add<AudioSource>();
  source.clip = clip;
  source.volume = vol;
  source.play();
  startRoutine(RemoveAudioSource(Ref<AudioSource>(&source), clip->length));
}

Routine audiomanager::RemoveAudioSource(Ref<AudioSource> audioSource, float delayTime) {
  co_await waitSeconds(delayTime);
  if (audioSource) world().destroy(*audioSource);
}

void audiomanager::PlayHorn() {
  if (Horns.empty()) return;
  const int index = Random::intRange(0, static_cast<int>(Horns.size()));
  if (index < 0 || index >= static_cast<int>(Horns.size())) return;
  playSound(Horns[static_cast<std::size_t>(index)], 1.0f);
}

void audiomanager::PlayCoin() { playSound(coin, 1.0f); }
void audiomanager::playhit() { playSound(hit, 1.0f); }
void audiomanager::PlayBreak() { playSound(Break, 0.2f); }

void audiomanager::Playwin() {
  playSound(win, 1.0f);
  FinishPointSc::placeEffectAtFinish(world(), WinParticle.get());
}

void audiomanager::PlayButtonClick() {
  if (!instance) return;
  instance->playSound(instance->btnSound, 0.4f);
}

}  // namespace hd
