#include "engine/render/CameraRig.h"

#include <cmath>

#include "engine/scene/World.h"

namespace hd {

namespace {
// Heading only: the rig turns with the target's yaw, never with its pitch or roll, so a
// car tumbling after a crash does not spin the view.
Quat yawOf(const Quat& q) {
  const Vec3 f = q.rotate(Vec3::forward());
  const float flat = std::sqrt(f.x * f.x + f.z * f.z);
  if (flat < 1e-5f) return Quat::identity();
  return Quat::euler(0, std::atan2(f.x, f.z) * kRadToDeg, 0);
}
}  // namespace

void CameraRig::onStart() {
  baseRotation_ = transform().rotation();
  hasBase_ = true;
  if (Entity* target = follow.get()) heading_ = yawOf(target->transform().rotation());
}

void CameraRig::snap() {
  if (!hasBase_) onStart();
  if (Entity* target = follow.get()) heading_ = yawOf(target->transform().rotation());
  moveTowardTarget(1, 1);
}

void CameraRig::onAfterUpdate() {
  // Real time: the camera settles on its target even while the game is paused.
  const float dt = world().time().unscaledDelta();
  const float blend = damping <= 0 ? 1.0f : 1.0f - std::exp(-dt / damping);
  const float turnBlend = turnDamping <= 0 ? 1.0f : 1.0f - std::exp(-dt / turnDamping);
  moveTowardTarget(blend, turnBlend);
}

void CameraRig::moveTowardTarget(float blend, float turnBlend) {
  Entity* target = follow.get();
  if (!target) return;
  const Transform& t = target->transform();
  // The heading the offset turns with eases round on its own, slower clock, so a sharp
  // bend of the path swings the view instead of snapping it.
  if (turnWithTarget) heading_ = slerp(heading_, yawOf(t.rotation()), turnBlend);
  const Quat heading = turnWithTarget ? heading_ : Quat::identity();
  const Vec3 goal = t.position() + heading.rotate(offset);
  const Vec3 here = transform().position();
  transform().setPosition(lerp(here, goal, blend));
  if (lookAtTarget) {
    const Vec3 at = t.position() + heading.rotate(lookOffset);
    const Vec3 dir = at - transform().position();
    if (dir.lengthSquared() > 1e-8f)
      transform().setRotation(slerp(transform().rotation(), Quat::lookRotation(dir), turnBlend));
  } else if (turnWithTarget && hasBase_) {
    transform().setRotation(heading * baseRotation_);
  }
}

}  // namespace hd
