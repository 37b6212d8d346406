#include "engine/render/Spin.h"

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace hd {

void Spin::onUpdate() {
  const float dt = world().time().delta();
  if (dt > 0) transform().rotate(degreesPerSecond * dt, Space::Self);
}

}  // namespace hd
