#pragma once
// The player's own engine: the looping AudioSource on the car rises in pitch and volume
// with the car's speed (measured from how far it moved this frame), idles when it
// stands, and goes silent with the outcome panels. Like the level's other sounds it
// reads the sound switch when it starts.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class EngineSound : public Component {
 public:
  float topSpeed = 40;  // units per second at which pitch and volume top out
  float idlePitch = 0.7f, topPitch = 1.6f;
  float idleVolume = 0.12f, topVolume = 0.45f;
  float response = 0.15f;  // seconds to follow a change of speed

  [[nodiscard]] float speed() const { return speed_; }

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  Vec3 last_{};
  bool hasLast_ = false;
  float speed_ = 0;
};

}  // namespace hd
