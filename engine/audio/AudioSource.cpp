/*
 * Keeps a clip's playing state and clock, and passes starts, stops and changes to the world's
 * audio output if there is one. The clock moves by unscaled frame time whether or not an output
 * exists, so playback also ends without one.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioOutput.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace hd {

void AudioSource::play() {
  if (!clip) return;
  playing_ = true;
  time_ = 0;
  if (auto* out = world().audioOutput()) out->play(*this);
}

void AudioSource::stop() {
  if (!playing_) return;
  playing_ = false;
  if (auto* out = world().audioOutput()) out->stop(*this);
}

void AudioSource::setVolume(float v) {
  volume = v;
  if (playing_)
    if (auto* out = world().audioOutput()) out->refresh(*this);
}

void AudioSource::setMute(bool m) {
  mute = m;
  if (playing_)
    if (auto* out = world().audioOutput()) out->refresh(*this);
}

void AudioSource::setPitch(float p) {
  pitch = p;
  if (playing_)
    if (auto* out = world().audioOutput()) out->refresh(*this);
}

float AudioSource::heardVolume() const {
  if (mute) return 0;
  const float v = std::clamp(volume, 0.0f, 1.0f);
  if (!spatial) return v;
  const auto listener = AudioListener::positionIn(world());
  // With no listener there is no distance to measure, so the plain volume is used.
  if (!listener) return v;
  const float d = distance(*listener, heardAt.value_or(transform().position()));
  if (d >= maxDistance) return 0;
  if (d <= minDistance) return v;
  // Volume 0.8 with minDistance 15 heard from 30 away gives 0.8 * 15 / 30 = 0.4.
  return v * minDistance / d;
}

void AudioSource::advance(float realSeconds) {
  if (!playing_ || !clip) return;
  // A negative pitch holds the clock still instead of running it backwards.
  time_ += realSeconds * std::max(pitch, 0.0f);
  if (time_ < clip->length) return;
  // A zero length must not reach the loop, where subtracting it would never end. With length 2,
  // time 5 wraps to 1.
  if (loop && clip->length > 0) {
    while (time_ >= clip->length) time_ -= clip->length;
  } else {
    playing_ = false;
    time_ = 0;
  }
}

void AudioSource::onCreate() {
  if (playOnCreate && clip) play();
}

void AudioSource::onEnable() {
  if (playOnEnable && clip && !playing_) play();
}

void AudioSource::onUpdate() { advance(world().time().unscaledDelta()); }
void AudioSource::onDisable() { stop(); }
void AudioSource::onDestroy() { stop(); }

}  // namespace hd
