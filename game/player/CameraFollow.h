#pragma once
// Moves its object toward a fixed world offset from the car, a fraction of the way
// each frame after every other update of the frame.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class CameraFollow : public Component {
 public:
  Ref<Entity> playercar;
  float Speed = 0.1f;
  Vec3 offset{0, 10, -10};
  bool stop = false;

 protected:
  void onStart() override { stop = false; }
  void onAfterUpdate() override;
};

}  // namespace hd
