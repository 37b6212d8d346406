#include "engine/render/Spin.h"

#include "engine/core/Time.h"
#include "engine/scene/Entity.h"

namespace hd {

void Spin::onUpdate() {
  const float dt = Time::delta();
  if (dt > 0) transform().rotate(degreesPerSecond * dt, Space::Self);
}

}  // namespace hd
