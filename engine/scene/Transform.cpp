#include "engine/scene/Transform.h"

#include "engine/scene/Entity.h"

namespace hd {

namespace {
Vec3 inverseScale(Vec3 v, Vec3 s) {
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}
}  // namespace

void Transform::invalidate() {
  ++version_;
  if (stale_) return;
  stale_ = true;
  for (const auto& child : owner_->children()) {
    Transform& t = child->transform();
    if (!t.stale_) t.invalidate();
  }
}

void Transform::refresh() const {
  // The position goes through the parents' own steps rather than their kept pose, so it
  // comes out the same to the bit as a walk up the parents would.
  if (const Entity* parent = owner_->parent()) {
    const Transform& p = parent->transform().fresh();
    position_ = p.transformPoint(localPosition_);
    rotation_ = p.rotation_ * localRotation_;
    scale_ = scale(p.scale_, localScale_);
  } else {
    position_ = localPosition_;
    rotation_ = localRotation_;
    scale_ = localScale_;
  }
  stale_ = false;
}

Vec3 Transform::transformPoint(Vec3 local) const {
  Vec3 p = localPosition_ + localRotation_ * scale(local, localScale_);
  if (const Entity* parent = owner_->parent()) p = parent->transform().transformPoint(p);
  return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 inParent = world;
  if (const Entity* parent = owner_->parent()) inParent = parent->transform().inverseTransformPoint(world);
  return inverseScale(localRotation_.conjugate() * (inParent - localPosition_), localScale_);
}

void Transform::setPosition(Vec3 world) {
  if (const Entity* parent = owner_->parent())
    setLocalPosition(parent->transform().inverseTransformPoint(world));
  else
    setLocalPosition(world);
}

void Transform::setRotation(Quat world) {
  if (const Entity* parent = owner_->parent())
    setLocalRotation((parent->transform().rotation().conjugate() * world).normalized());
  else
    setLocalRotation(world.normalized());
}

void Transform::translate(Vec3 delta, Space space) {
  if (space == Space::Self) delta = rotation() * delta;
  setPosition(position() + delta);
}

void Transform::rotate(Vec3 eulerDegrees, Space space) {
  const Quat turn = Quat::euler(eulerDegrees);
  if (space == Space::Self)
    setLocalRotation((localRotation_ * turn).normalized());
  else
    setRotation(turn * rotation());
}

}  // namespace hd
