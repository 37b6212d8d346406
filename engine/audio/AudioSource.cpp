#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioOutput.h"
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

void AudioSource::advance(float realSeconds) {
  if (!playing_ || !clip) return;
  time_ += realSeconds;
  if (time_ < clip->length) return;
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
