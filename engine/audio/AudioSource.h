#pragma once
// Plays one clip. Sounds run on real time: a paused game (time scale 0) still hears
// the end of an effect that was playing.
#include "engine/assets/AudioClip.h"
#include "engine/scene/Component.h"

namespace hd {

class AudioSource : public Component {
public:
  Ref<AudioClip> clip;
  float volume = 1.0f;
  bool mute = false;
  bool loop = false;
  bool playOnCreate = true;
  // Starts again each time the source is switched back on (an object recycled by
  // switching it off and on, like a train at the end of its run).
  bool playOnEnable = false;

  void play();
  void stop();
  void setVolume(float v);
  void setMute(bool m);
  [[nodiscard]] bool isPlaying() const { return playing_; }
  // Seconds into the clip.
  [[nodiscard]] float time() const { return time_; }
  // Advances the clock by real time; the frame loop does this through onUpdate.
  void advance(float realSeconds);

protected:
  void onCreate() override;
  void onEnable() override;
  void onUpdate() override;
  void onDisable() override;
  void onDestroy() override;

private:
  bool playing_ = false;
  float time_ = 0;
};

}  // namespace hd
