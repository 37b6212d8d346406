#include "engine/render/CameraRig.h"

#include "engine/core/Time.h"

#include <cmath>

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
}

void CameraRig::snap() {
  if (!hasBase_) onStart();
  moveTowardTarget(1);
}

void CameraRig::onAfterUpdate() {
  // Real time: the camera settles on its target even while the game is paused.
  const float dt = Time::unscaledDelta();
  const float blend = damping <= 0 ? 1.0f : 1.0f - std::exp(-dt / damping);
  moveTowardTarget(blend);
}

void CameraRig::moveTowardTarget(float blend) {
  Entity* target = follow.get();
  if (!target) return;
  const Transform& t = target->transform();
  const Quat heading = turnWithTarget ? yawOf(t.rotation()) : Quat::identity();
  const Vec3 goal = t.position() + heading.rotate(offset);
  const Vec3 here = transform().position();
  transform().setPosition(lerp(here, goal, blend));
  if (lookAtTarget) {
    const Vec3 at = t.position() + heading.rotate(lookOffset);
    const Vec3 dir = at - transform().position();
    if (dir.lengthSquared() > 1e-8f) transform().setRotation(slerp(transform().rotation(), Quat::lookRotation(dir), blend));
  } else if (turnWithTarget && hasBase_) {
    transform().setRotation(slerp(transform().rotation(), heading * baseRotation_, blend));
  }
}

}  // namespace hd
