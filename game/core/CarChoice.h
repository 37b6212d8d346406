#pragma once
// The car the player has chosen in the garage, as the player's car reads it when it
// builds its model. The live player record registers as the one implementation; when
// the choice changes, the garage sends the car-chosen event.
#include "game/core/Registered.h"

namespace hd {

class CarChoice {
 public:
  static CarChoice* of(World& world) { return Registered<CarChoice>::in(world).get(); }

  [[nodiscard]] virtual int chosenCarIndex() const = 0;

 protected:
  ~CarChoice() = default;
};

}  // namespace hd
