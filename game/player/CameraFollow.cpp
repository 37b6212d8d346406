/*
 * Closes the clamped fraction Speed of the remaining gap per frame: at 0.1, 10 units shrink to 9,
 * then 8.1.
 */
#include "game/player/CameraFollow.h"

#include <algorithm>

#include "engine/scene/Entity.h"

namespace hd {

void CameraFollow::onAfterUpdate() {
  if (stop || !playercar) return;
  const Vec3 target = playercar->transform().position() + offset;
  const Vec3 current = transform().position();
  transform().setPosition(current + (target - current) * std::clamp(Speed, 0.0f, 1.0f));
}

}  // namespace hd
