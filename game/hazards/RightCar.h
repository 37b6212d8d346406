#pragma once
// A car that slides along its own left axis for ever, whatever the state of the game.
// It has no lane and no pool; an "endmove" object it runs into only puts its body to
// sleep.
#include "engine/scene/Component.h"

namespace hd {

class RightCar : public Component {
 public:
  float speed = 0;

  void MoveEnemy();

  void onCollisionBegin(Contact& contact) override;

 protected:
  void onUpdate() override { MoveEnemy(); }
};

}  // namespace hd
