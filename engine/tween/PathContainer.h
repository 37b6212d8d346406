#pragma once
// The waypoints of one path in a scene: the container's child entities, in order,
// active or not. Level data draws a path by placing children under a container.
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class Entity;

class PathContainer : public Component {
 public:
  [[nodiscard]] int waypointCount() const;
  // In world space, or in the container's local space (the child's local position).
  // An index outside the waypoints is logged and gives the container's own position.
  [[nodiscard]] Vec3 waypointPosition(int index, bool world = true) const;
  [[nodiscard]] std::vector<Vec3> waypoints(bool world = true) const;

  // The waypoint a point of a motion through waypoints() stands for: the same index
  // for 0 .. count - 1, -1 for anything else (such as a closed path's closing point or
  // a point the motion added in front).
  [[nodiscard]] int indexOfWaypoint(int pointIndex) const;
  // The waypoint index of `point` if it is one of the waypoints, else -1.
  [[nodiscard]] int indexOfWaypoint(const Entity& point) const;
};

}  // namespace hd
