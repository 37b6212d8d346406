#pragma once
// Plays one clip. Sounds run on real time: a paused game (time scale 0) still hears
// the end of an effect that was playing. A `spatial` source is quieter the farther it
// is from the AudioListener: full volume up to `minDistance`, then falling as
// minDistance / distance, and silent from `maxDistance` on. `pitch` plays a loop
// faster or slower (1 is as recorded).
#include <optional>

#include "engine/assets/AudioClip.h"
#include "engine/math/Vec3.h"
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
  float pitch = 1.0f;
  bool spatial = false;
  float minDistance = 15.0f;
  float maxDistance = 150.0f;
  // Where a spatial source sounds from when that is not its object (a one-shot of the
  // sound player, which lives elsewhere); set in code.
  std::optional<Vec3> heardAt;

  void play();
  void stop();
  void setVolume(float v);
  void setMute(bool m);
  void setPitch(float p);
  // The volume the player hears, 0 to 1: mute, volume and the distance to the listener.
  [[nodiscard]] float heardVolume() const;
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
