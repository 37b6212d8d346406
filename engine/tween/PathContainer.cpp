/*
 * Reads a path straight from the entity's children on each call and caches nothing, so adding,
 * removing or reordering children shifts the waypoints and their indices at once.
 */
#include "engine/tween/PathContainer.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

namespace hd {

int PathContainer::waypointCount() const { return static_cast<int>(entity().childCount()); }

Vec3 PathContainer::waypointPosition(int index, bool world) const {
  // A negative index is caught before the cast, which would turn it into a huge one.
  const Entity* point = index >= 0 ? entity().child(static_cast<std::size_t>(index)) : nullptr;
  if (!point) {
    Log::warningf("Path {} has no waypoint {} (it has {})", entity().name, index, waypointCount());
    // In local space the container's own position is the origin, hence zero.
    return world ? transform().position() : Vec3{};
  }
  return world ? point->transform().position() : point->transform().localPosition();
}

std::vector<Vec3> PathContainer::waypoints(bool world) const {
  std::vector<Vec3> out;
  out.reserve(entity().childCount());
  for (const auto& point : entity().children())
    out.push_back(world ? point->transform().position() : point->transform().localPosition());
  return out;
}

int PathContainer::indexOfWaypoint(int pointIndex) const {
  return pointIndex >= 0 && pointIndex < waypointCount() ? pointIndex : -1;
}

int PathContainer::indexOfWaypoint(const Entity& point) const {
  const auto& children = entity().children();
  // Matched by address, so an equal-looking entity elsewhere gives -1.
  for (std::size_t i = 0; i < children.size(); ++i)
    if (children[i].get() == &point) return static_cast<int>(i);
  return -1;
}

}  // namespace hd
