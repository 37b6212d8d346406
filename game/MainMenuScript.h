#pragma once
// The flow controller of the game scene: start-up, the level build, the panels and the
// ways on from a level attempt.
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

namespace hd {

class MainMenuScript : public Component {
public:
  static inline Ref<MainMenuScript> instance;

  Ref<Label> cointxt;

protected:
  void onStart() override;
};

}  // namespace hd
