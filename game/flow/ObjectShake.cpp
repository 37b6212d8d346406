/*
 * Shakes an object around the pose it had when Shake was called. Each frame onUpdate offsets that
 * stored pose, not the current one, so the random steps do not add up to a drift.
 */
#include "game/flow/ObjectShake.h"

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace hd {

void ObjectShake::Shake() {
  // A call during a shake is ignored; otherwise a displaced pose would be stored as the origin.
  if (isShakeing) return;
  isShakeing = true;
  originPosition = transform().position();
  originRotation = transform().rotation();
  temp_shake_intensity = shake_intensity;
}

void ObjectShake::onUpdate() {
  if (!(temp_shake_intensity > 0)) {
    isShakeing = false;
    return;
  }
  const float t = temp_shake_intensity;
  // The draw order p, r1..r4 is fixed so shakes replay exactly from a seed.
  const Vec3 p = world().random().inUnitSphere();
  transform().setPosition(originPosition + p * t);
  const float r1 = world().random().floatRange(-t, t);
  const float r2 = world().random().floatRange(-t, t);
  const float r3 = world().random().floatRange(-t, t);
  const float r4 = world().random().floatRange(-t, t);
  const Quat o = originRotation;
  transform().setRotation(Quat{o.x + 0.2f * r1, o.y + 0.2f * r2, o.z + 0.2f * r3, o.w + 0.2f * r4}.normalized());
  // From 0.3 in steps of 0.002, a shake lasts about 150 frames.
  temp_shake_intensity = t - shake_decay;
}

}  // namespace hd
