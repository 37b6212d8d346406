#pragma once
// Sunlight: shines along its entity's forward axis. `ambient` lights the faces turned
// away from it, so shadowed sides keep their colour instead of going black.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class DirectionalLight : public Component {
 public:
  // A face turned straight to a sun at the default 50° shows about its material's own
  // colour: ambient plus sun comes to a little over 1 there, and sides fall off softly.
  Color color{1, 0.97f, 0.92f, 1};
  float intensity = 0.62f;
  Color ambient{0.55f, 0.57f, 0.63f, 1};
};

}  // namespace hd
