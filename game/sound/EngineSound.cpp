/*
 * Each update turns the distance moved into a smoothed speed, then uses one fraction of topSpeed
 * to blend both pitch and volume.
 */
#include "game/sound/EngineSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"

namespace hd {

void EngineSound::onStart() {
  if (auto* source = get<AudioSource>(); source && !GameManager::of(world()).isSoundOn) source->setMute(true);
}

void EngineSound::onUpdate() {
  auto* source = get<AudioSource>();
  if (!source) return;
  const auto& game = GameManager::of(world());
  if (game.isGameOver || game.isGameComplete) {
    if (!source->mute) source->setMute(true);
    return;
  }
  const float dt = world().time().delta();
  const Vec3 now = transform().position();
  if (dt <= 0) return;  // paused: the engine holds its note
  // The first update has no earlier position to measure from, so it only records one.
  if (hasLast_) {
    const float measured = distance(now, last_) / dt;
    // The share of the gap closed depends on elapsed time, not on frame count: with dt equal to
    // response, k is about 0.63. A response of zero follows at once.
    const float k = response > 0 ? 1 - std::exp(-dt / response) : 1;
    speed_ += (measured - speed_) * k;
  }
  last_ = now;
  hasLast_ = true;
  // With the defaults, a speed of 20 gives t = 0.5, pitch 1.15 and volume 0.285.
  const float t = topSpeed > 0 ? std::clamp(speed_ / topSpeed, 0.0f, 1.0f) : 0;
  source->pitch = idlePitch + (topPitch - idlePitch) * t;
  source->setVolume(idleVolume + (topVolume - idleVolume) * t);
}

}  // namespace hd
