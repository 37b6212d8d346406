#pragma once
// Turns its entity steadily about its own axes (coins, a windmill's blades). Game time,
// so a paused game stops the spin too.
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class Spin : public Component {
 public:
  Vec3 degreesPerSecond{0, 90, 0};

 protected:
  void onUpdate() override;

 private:
  // The turn of the last frame's step: with a fixed frame it is the same every time.
  Vec3 step_{};
  Quat turn_{};
  bool turnKnown_ = false;
};

}  // namespace hd
