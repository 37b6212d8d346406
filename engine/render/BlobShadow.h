#pragma once
// A soft round shadow on the ground under its entity: a cheap stand-in for real
// shadows that keeps cars and trees from floating. It lies flat at `height` (the
// levels' ground is at 0), turns with the entity's heading, and stays on the ground
// when the entity jumps or tumbles.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class BlobShadow : public Component {
 public:
  Vec2 size{2.4f, 4.6f};  // across, along the entity's forward axis; world units
  float opacity = 0.35f;
  float height = 0.03f;
};

}  // namespace hd
