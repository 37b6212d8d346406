#pragma once
// Position, rotation and scale of an entity relative to its parent, with world-space
// accessors. The world pose is worked out on first read and kept until this transform
// or one above it changes: a change marks the subtree below it stale, so a scene that
// stands still costs nothing to ask where things are.
#include <cstdint>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace hd {

class Entity;
struct CloneAccess;

enum class Space { Self, World };

class Transform {
 public:
  explicit Transform(Entity& owner) : owner_(&owner) {}

  [[nodiscard]] const Vec3& localPosition() const { return localPosition_; }
  void setLocalPosition(Vec3 p) {
    localPosition_ = p;
    invalidate();
  }
  [[nodiscard]] const Quat& localRotation() const { return localRotation_; }
  void setLocalRotation(Quat q) {
    localRotation_ = q;
    invalidate();
  }
  [[nodiscard]] const Vec3& localScale() const { return localScale_; }
  void setLocalScale(Vec3 s) {
    localScale_ = s;
    invalidate();
  }

  [[nodiscard]] Vec3 position() const { return fresh().position_; }
  void setPosition(Vec3 world);
  [[nodiscard]] Quat rotation() const { return fresh().rotation_; }
  void setRotation(Quat world);
  [[nodiscard]] Vec3 eulerAngles() const { return rotation().eulerDegrees(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  [[nodiscard]] Vec3 lossyScale() const { return fresh().scale_; }

  // Moves by `delta` measured along this transform's own axes or along the world's.
  void translate(Vec3 delta, Space space = Space::Self);
  // Turns by Euler degrees about this transform's own axes or the world's.
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);
  // The same by a turn already worked out, for a caller that turns by it again and again.
  void rotateBy(Quat turn, Space space = Space::Self);

  [[nodiscard]] Vec3 forward() const { return rotation() * Vec3::forward(); }
  [[nodiscard]] Vec3 right() const { return rotation() * Vec3::right(); }
  [[nodiscard]] Vec3 up() const { return rotation() * Vec3::up(); }

  [[nodiscard]] Vec3 transformPoint(Vec3 local) const;
  [[nodiscard]] Vec3 inverseTransformPoint(Vec3 world) const;

  // Changes whenever the world pose may have changed: a reader that keeps the number it
  // last saw knows whether to look again.
  [[nodiscard]] std::uint64_t poseVersion() const { return version_; }

  [[nodiscard]] Entity& entity() const { return *owner_; }

 private:
  friend class Entity;
  friend struct CloneAccess;
  // Marks this transform and everything below it stale. Below a stale transform all is
  // stale already (a pose is only worked out after its parent's), so the walk stops
  // there.
  void invalidate();
  const Transform& fresh() const {
    if (stale_) refresh();
    return *this;
  }
  void refresh() const;
  // No offset, no turn and a scale of one, to the bit: such a step moves a point by
  // nothing but the signs of its zeros.
  [[nodiscard]] bool isIdentity() const { return identity_ < 0 ? findIdentity() : identity_ != 0; }
  bool findIdentity() const;

  Entity* owner_;
  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  mutable Vec3 position_{};
  mutable Quat rotation_{};
  mutable Vec3 scale_{1, 1, 1};
  mutable bool stale_ = true;
  mutable bool freshBelow_ = false;    // a child may have worked out its pose since this one changed
  mutable std::int8_t identity_ = -1;  // isIdentity() as last found; -1 until asked again
  std::uint64_t version_ = 1;
};

}  // namespace hd
