#pragma once
// Marks the finish object of a level. Reaching the finish is the player car's reaction;
// this marker only lets the flow controller and the win effect find the place.
#include "engine/scene/Component.h"

namespace hd {

class FinishPointSc : public Component {
public:
  void onTriggerBegin(Contact& contact) override;
};

}  // namespace hd
