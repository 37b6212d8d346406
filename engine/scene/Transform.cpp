#include "engine/scene/Transform.h"

#include <cmath>
#include <cstring>

#include "engine/scene/Entity.h"

namespace hd {

namespace {
Vec3 inverseScale(Vec3 v, Vec3 s) {
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
bool noNegativeZero(Vec3 v) {
  return !(v.x == 0 && std::signbit(v.x)) && !(v.y == 0 && std::signbit(v.y)) && !(v.z == 0 && std::signbit(v.z));
}

// The turn back by no turn, as Quat::rotate works it out for a finite point: every
// nonzero coordinate stays, and a zero comes out -0 only where the zero products of
// both cross products (their signs follow from the point's) and the zero itself are -0.
Vec3 turnBackByNone(Vec3 d) {
  const bool sx = std::signbit(d.x), sy = std::signbit(d.y), sz = std::signbit(d.z);
  const bool tx = !sz && sy, ty = !sx && sz, tz = !sy && sx;
  const bool cx = !tz && ty, cy = !tx && tz, cz = !ty && tx;
  const auto zero = [](bool negative) { return negative ? -0.0f : 0.0f; };
  return {d.x != 0 ? d.x : zero(sx && tx && cx), d.y != 0 ? d.y : zero(sy && ty && cy),
          d.z != 0 ? d.z : zero(sz && tz && cz)};
}
}  // namespace

bool Transform::findIdentity() const {
  // By bits: only +0 moves nothing to the bit (a -0 offset keeps a -0 that +0 would not).
  const auto bits = [](float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
  };
  const std::uint32_t one = bits(1.0f);
  identity_ = bits(localPosition_.x) == 0 && bits(localPosition_.y) == 0 && bits(localPosition_.z) == 0 &&
              bits(localRotation_.x) == 0 && bits(localRotation_.y) == 0 && bits(localRotation_.z) == 0 &&
              bits(localRotation_.w) == one && bits(localScale_.x) == one && bits(localScale_.y) == one &&
              bits(localScale_.z) == one;
  return identity_ != 0;
}

void Transform::invalidate() {
  identity_ = -1;
  ++version_;
  if (stale_) return;
  stale_ = true;
  // Children that never worked out their pose since the last change here are stale
  // already: the walk over them finds nothing to mark.
  if (!freshBelow_) return;
  freshBelow_ = false;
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
    p.freshBelow_ = true;
    // A child on its parent's origin (a model under its body) is where the parent is: the
    // parent's step adds only zeros to its own offset, which changes nothing unless that
    // offset holds a -0 or the parent's turn or scale is not finite.
    if (localPosition_ == Vec3{} && noNegativeZero(p.localPosition_) && finite(p.localRotation_) &&
        finite(p.localScale_))
      position_ = p.position_;
    else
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
  // Each transform's own step in turn, this one first, then up through the parents.
  Vec3 p = local;
  for (const Transform* t = this;;) {
    // A transform that moves nothing (a folder of lanes, a container of cars) passes a
    // finite point through as its step would: unchanged, but a zero comes out +0.
    p = t->isIdentity() && finite(p) ? Vec3{} + p : t->localPosition_ + t->localRotation_ * scale(p, t->localScale_);
    const Entity* parent = t->owner_->parent();
    if (!parent) return p;
    t = &parent->transform();
  }
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
  Vec3 inParent = world;
  if (const Entity* parent = owner_->parent()) inParent = parent->transform().inverseTransformPoint(world);
  if (isIdentity() && finite(inParent)) return turnBackByNone(inParent);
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

void Transform::rotate(Vec3 eulerDegrees, Space space) { rotateBy(Quat::euler(eulerDegrees), space); }

void Transform::rotateBy(Quat turn, Space space) {
  if (space == Space::Self)
    setLocalRotation((localRotation_ * turn).normalized());
  else
    setRotation(turn * rotation());
}

}  // namespace hd
