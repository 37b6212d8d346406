#pragma once
// Position, rotation and scale of an entity relative to its parent, with world-space
// accessors that walk up the parents.
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace hd {

class Entity;

enum class Space { Self, World };

class Transform {
public:
  explicit Transform(Entity& owner) : owner_(&owner) {}

  Vec3 localPosition{};
  Quat localRotation{};
  Vec3 localScale{1, 1, 1};

  [[nodiscard]] Vec3 position() const;
  void setPosition(Vec3 world);
  [[nodiscard]] Quat rotation() const;
  void setRotation(Quat world);
  [[nodiscard]] Vec3 eulerAngles() const { return rotation().eulerDegrees(); }
  void setEulerAngles(Vec3 degrees) { setRotation(Quat::euler(degrees)); }
  [[nodiscard]] Vec3 lossyScale() const;

  // Moves by `delta` measured along this transform's own axes or along the world's.
  void translate(Vec3 delta, Space space = Space::Self);
  // Turns by Euler degrees about this transform's own axes or the world's.
  void rotate(Vec3 eulerDegrees, Space space = Space::Self);

  [[nodiscard]] Vec3 forward() const { return rotation() * Vec3::forward(); }
  [[nodiscard]] Vec3 right() const { return rotation() * Vec3::right(); }
  [[nodiscard]] Vec3 up() const { return rotation() * Vec3::up(); }

  [[nodiscard]] Vec3 transformPoint(Vec3 local) const;
  [[nodiscard]] Vec3 inverseTransformPoint(Vec3 world) const;

  [[nodiscard]] Entity& entity() const { return *owner_; }

private:
  friend class Entity;
  Entity* owner_;
};

}  // namespace hd
