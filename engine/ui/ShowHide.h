#pragma once
// Lets scene data show and hide a panel from a button: bind a click to "Show", "Hide"
// or "Toggle" of the ShowHide on the panel.
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"

namespace hd {

class ShowHide : public Component {
 public:
  void Show() { entity().setActive(true); }
  void Hide() { entity().setActive(false); }
  void Toggle() { entity().setActive(!entity().activeSelf()); }
};

}  // namespace hd
