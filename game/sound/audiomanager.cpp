/*
 * Turns sound requests into short-lived sources on the registered player's entity. Starting
 * settles which player that is, publishes it as the world's GameSounds and subscribes it to the
 * level's completion. Requests then meet in playSound, which applies the sound switch and starts
 * the routine that removes the source.
 */
#include "game/sound/audiomanager.h"

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/core/FinishPointSc.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"

namespace hd {

void audiomanager::onStart() {
  // A copy leaves before the steps below, so it neither takes over GameSounds nor plays the win
  // sound a second time.
  if (instance(world()) && instance(world()).get() != this) {
    world().destroy(*this);
    return;
  }
  instance(world()) = this;
  Registered<GameSounds>::in(world()).set(*this);
  // The win sound comes at its step of the flow controller's level complete.
  GameEvents::of(world()).levelCompleted.subscribe(*this, &audiomanager::onLevelCompleted);
  world().keepAcrossLoads(entity());
}

void audiomanager::playSound(const Ref<AudioClip>& clip, float vol) { playSound(clip, vol, std::nullopt); }

void audiomanager::playSound(const Ref<AudioClip>& clip, float vol, std::optional<Vec3> where) {
  if (!GameManager::of(world()).isSoundOn) return;
  // A request without a clip, or with no player alive, leaves nothing behind.
  if (!clip || !instance(world())) return;
  // The source goes on the registered player's entity even when the call came through another one,
  // while the removal routine starts on this component.
  AudioSource& source = instance(world())->entity().add<AudioSource>();
  source.clip = clip;
  source.volume = vol;
  if (where) {
    source.spatial = true;
    source.heardAt = where;
  }
  source.play();
  startRoutine(RemoveAudioSource(Ref<AudioSource>(&source), clip->length));
}

Routine audiomanager::RemoveAudioSource(Ref<AudioSource> audioSource, float delayTime) {
  co_await waitSeconds(delayTime);
  // The source may have been destroyed during the wait; the reference then reads as none.
  if (audioSource) world().destroy(*audioSource);
}

void audiomanager::PlayHorn() { playHorn(std::nullopt); }
void audiomanager::PlayHornAt(Vec3 where) { playHorn(where); }

void audiomanager::playHorn(std::optional<Vec3> where) {
  if (Horns.empty()) return;
  const int index = world().random().intRange(0, static_cast<int>(Horns.size()));
  // Covers a draw equal to size(), which would index past the last horn; that request stays
  // silent.
  if (index < 0 || index >= static_cast<int>(Horns.size())) return;
  playSound(Horns[static_cast<std::size_t>(index)], 1.0f, where);
}

void audiomanager::PlayCoin() { playSound(coin, 1.0f); }
void audiomanager::playhit() { playSound(hit, 1.0f); }
void audiomanager::PlayBreak() { playSound(Break, 0.2f); }
void audiomanager::PlayTrainHorn() { playSound(trainHorn, 1.0f); }

void audiomanager::Playwin() {
  playSound(win, 1.0f);
  // The effect is placed even with the sound switched off, since the switch only ends playSound.
  // onLevelCompleted plays the sound without it.
  FinishPointSc::placeEffectAtFinish(world(), WinParticle.get());
}

void audiomanager::PlayButtonClick(World& world) {
  if (audiomanager* player = instance(world).get()) player->playSound(player->btnSound, 0.4f);
}

}  // namespace hd
