#pragma once
// Sunlight: shines along its entity's forward axis. `ambient` lights the faces turned
// away from it, so shadowed sides keep their colour instead of going black.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class DirectionalLight : public Component {
public:
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 1.0f;
  Color ambient{0.55f, 0.58f, 0.65f, 1};
};

}  // namespace hd
