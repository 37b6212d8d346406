#pragma once
// Where a world's playing sources are heard (World::audioOutput). Headless there is
// none and sources only keep their clocks; the desktop front end installs one that plays
// them for real.

namespace hd {

class AudioSource;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  virtual void play(AudioSource& source) = 0;
  virtual void stop(AudioSource& source) = 0;
  // Volume, mute or loop changed while playing.
  virtual void refresh(AudioSource& source) = 0;
};

}  // namespace hd
