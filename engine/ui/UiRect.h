#pragma once
// Where a UI element sits on the canvas: an anchor point in the parent (0..1 each way),
// an offset from it in canvas units, a size, and the element's own pivot.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class UiRect : public Component {
 public:
  Vec2 anchor{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 offset{0, 0};
  Vec2 size{100, 100};
  bool stretch = false;  // fill the parent instead of using anchor and size
};

// The root of a UI tree, laid out on a portrait reference resolution.
class Canvas : public Component {
 public:
  Vec2 referenceSize{720, 1280};
  int sortOrder = 0;
};

}  // namespace hd
