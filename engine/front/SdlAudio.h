#pragma once
// The engine's audio sources played through SDL2_mixer: each playing source owns one
// mixer channel (more are opened when many one-shots overlap), its heard volume (mute,
// volume and distance) is followed every frame, and loops repeat until stopped. A
// loop plays through a resampling effect of its channel, so its pitch can follow the
// game (a car's engine). Samples are loaded once per
// clip file; a missing or broken file logs its path once and that clip stays silent.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioOutput.h"
#include "engine/core/Ref.h"

struct Mix_Chunk;

namespace hd {
class AudioSource;
class World;
}  // namespace hd

namespace hd::front {

class SdlAudio : public AudioOutput {
 public:
  // Null with a one-line reason when there is no audio device.
  static std::unique_ptr<SdlAudio> open(std::string& error);
  ~SdlAudio() override;

  void play(AudioSource& source) override;
  void stop(AudioSource& source) override;
  void refresh(AudioSource& source) override;
  // Starts, from the top, every source of `world` that already plays: those of a scene
  // loaded before the device was opened.
  void adopt(World& world);
  // Follows volume and mute changes made straight to the fields, frees the channels
  // of finished or destroyed sources. Called once a frame.
  void update();
  [[nodiscard]] int channelsInUse() const;
  // The player's volume settings, 0 to 1: master scales everything heard, effects the
  // game's sounds (all of them today; music would follow master alone). Applied from
  // the next update on.
  void setVolumes(float master, float effects);
  // The mixer volume (0 to 128) of the channel playing `source`, or -1 when none is.
  [[nodiscard]] int channelVolume(const AudioSource& source) const;

 private:
  SdlAudio() = default;
  struct Pitch;  // the resampler's state, shared with the audio thread
  struct Channel {
    Ref<AudioSource> source;
    bool busy = false;
    std::shared_ptr<Pitch> pitch;
  };
  void release(int channel);
  Mix_Chunk* chunk(const AudioSource& source);
  int freeChannel();
  void applyVolume(int channel, const AudioSource& source);

  std::map<std::string, Mix_Chunk*> chunks_;  // by file; null for a file that failed
  std::vector<Channel> channels_;
  float gain_ = 1;  // master × effects
};

}  // namespace hd::front
