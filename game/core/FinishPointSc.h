#pragma once
// Marks the finish object of a level. Reaching the finish is the player car's reaction;
// this marker only lets the flow controller and the win effect find the place.
#include "engine/scene/Component.h"

namespace hd {

class World;
class Template;

class FinishPointSc : public Component {
 public:
  // Places a copy of `effect` on the ground under the level's first finish, at the top
  // of the scene and with the template's own rotation; nothing when there is no finish.
  static void placeEffectAtFinish(World& world, const Template* effect);

  void onTriggerBegin(Contact& contact) override;
};

}  // namespace hd
