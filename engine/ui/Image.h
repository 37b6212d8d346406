#pragma once
// A picture on the canvas; fillAmount cuts it from the left, as progress bars need.
#include "engine/assets/Sprite.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class Image : public Component {
 public:
  Ref<Sprite> sprite;
  Color color{1, 1, 1, 1};
  float fillAmount = 1.0f;
  bool filled = false;  // draw only fillAmount of the width
};

}  // namespace hd
