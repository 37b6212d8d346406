#pragma once
// On the root of every level template: the level's three colours.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class Level : public Component {
 public:
  Color LightColor{1, 1, 1, 1};
  Color DarkColor{0.5f, 0.5f, 0.5f, 1};
  Color TreeColor{0.3f, 0.7f, 0.3f, 1};
};

}  // namespace hd
