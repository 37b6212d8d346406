#pragma once
// Fades and blocks a whole panel: its alpha multiplies everything under it, and a
// group that is not interactable lets no click through to its buttons.
#include "engine/scene/Component.h"

namespace hd {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace hd
