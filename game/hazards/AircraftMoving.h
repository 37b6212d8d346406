#pragma once
// A launched aircraft: flies straight along its own forward axis, whatever the state
// of the game, and removes itself when its lifetime is over.
#include "engine/scene/Component.h"

namespace hd {

class AircraftMoving : public Component {
 public:
  float Speed = 0;
  float AutodestroyTime = 0;

 protected:
  void onStart() override;
  void onUpdate() override;
};

}  // namespace hd
