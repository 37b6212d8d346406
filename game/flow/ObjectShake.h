#pragma once
// A one-shot shake of its object: random offsets and tilts whose size falls by a fixed
// step every frame. It counts frames, not seconds, so it also shakes while paused.
#include "engine/math/Quat.h"
#include "engine/scene/Component.h"

namespace hd {

class ObjectShake : public Component {
 public:
  float shake_decay = 0.002f;
  float shake_intensity = 0.3f;

  void Shake();
  [[nodiscard]] bool shaking() const { return isShakeing; }
  [[nodiscard]] float intensity() const { return temp_shake_intensity; }

 protected:
  void onUpdate() override;

 private:
  Vec3 originPosition{};
  Quat originRotation{};
  float temp_shake_intensity = 0;
  bool isShakeing = false;
};

}  // namespace hd
