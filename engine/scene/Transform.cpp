#include "engine/scene/Transform.h"

#include "engine/scene/Entity.h"

namespace hd {

namespace {
Vec3 inverseScale(Vec3 v, Vec3 s) {
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}
}  // namespace

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 p = localPosition + localRotation * scale(local, localScale);
  if (const Entity* parent = owner_->parent()) p = parent->transform().transformPoint(p);
  return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 inParent = world;
  if (const Entity* parent = owner_->parent()) inParent = parent->transform().inverseTransformPoint(world);
  return inverseScale(localRotation.conjugate() * (inParent - localPosition), localScale);
}

Vec3 Transform::position() const {
  if (const Entity* parent = owner_->parent()) return parent->transform().transformPoint(localPosition);
  return localPosition;
}

void Transform::setPosition(Vec3 world) {
  if (const Entity* parent = owner_->parent())
    localPosition = parent->transform().inverseTransformPoint(world);
  else
    localPosition = world;
}

Quat Transform::rotation() const {
  if (const Entity* parent = owner_->parent()) return parent->transform().rotation() * localRotation;
  return localRotation;
}

void Transform::setRotation(Quat world) {
  if (const Entity* parent = owner_->parent())
    localRotation = (parent->transform().rotation().conjugate() * world).normalized();
  else
    localRotation = world.normalized();
}

Vec3 Transform::lossyScale() const {
  if (const Entity* parent = owner_->parent()) return scale(parent->transform().lossyScale(), localScale);
  return localScale;
}

void Transform::translate(Vec3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  setPosition(position() + delta);
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
  const Quat turn = Quat::euler(eulerDegrees);
  if (space == Space::Self)
    localRotation = (localRotation * turn).normalized();
  else
    setRotation(turn * rotation());
}

}  // namespace hd
