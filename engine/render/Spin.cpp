/*
 * Turns the entity a little each frame, reusing the last quaternion while the step repeats.
 */
#include "engine/render/Spin.h"

#include <cstring>

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace hd {

void Spin::onUpdate() {
  const float dt = world().time().delta();
  if (dt <= 0) return;
  const Vec3 step = degreesPerSecond * dt;
  // Compares bits, so even -0 against 0 rebuilds the turn.
  if (!turnKnown_ || std::memcmp(&step, &step_, sizeof step) != 0) {
    step_ = step;
    turn_ = Quat::euler(step);
    turnKnown_ = true;
  }
  transform().rotateBy(turn_, Space::Self);
}

}  // namespace hd
