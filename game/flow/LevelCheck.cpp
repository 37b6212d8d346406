/*
 * Judges whether a level template can be built and played, and remembers the verdict.
 * checkLevelTemplate gathers every path container and finish point in one walk, then tests them in
 * a fixed order and returns the first failure as text, or an empty string. LevelChecks::of puts a
 * cache keyed by template address in front of it.
 */
#include "game/flow/LevelCheck.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/tween/PathContainer.h"
#include "game/core/FinishPointSc.h"
#include "game/core/PathFollower.h"
#include "game/flow/Level.h"

namespace hd {

std::string checkLevelTemplate(const Entity& root) {
  if (!root.get<Level>()) return "no Level component on its root";

  // Depth first, in the order the flow controller searches for the player's path.
  std::vector<const PathContainer*> containers;
  std::vector<const PathContainer*> followed;
  int finishes = 0;
  std::function<void(const Entity&)> walk = [&](const Entity& e) {
    for (const PathContainer* c : e.getAll<PathContainer>()) containers.push_back(c);
    for (const PathFollower* f : e.getAll<PathFollower>())
      if (f->pathContainer) followed.push_back(f->pathContainer.get());
    finishes += static_cast<int>(e.getAll<FinishPointSc>().size());
    for (const auto& child : e.children()) walk(*child);
  };
  walk(root);

  // Paths that traffic follows belong to the traffic; exactly one is left for the car.
  std::vector<const PathContainer*> own;
  // Compared by pointer: a container that some follower refers to counts as traffic, wherever
  // either sits in the tree.
  for (const PathContainer* c : containers)
    if (std::find(followed.begin(), followed.end(), c) == followed.end()) own.push_back(c);
  if (own.size() != 1)
    return "has " + std::to_string(own.size()) + " path containers for the player's car, expected exactly one";
  const PathContainer* path = own.front();
  // The flow controller takes the first container it finds, so a traffic path found earlier would
  // be given to the car. The count above guarantees that containers is not empty here.
  if (containers.front() != path) return "a traffic path comes before the player's path '" + path->entity().name + "'";
  const auto& points = path->entity().children();
  if (points.size() < 2) return "its path '" + path->entity().name + "' has fewer than two waypoints";
  const Vec3 first = points.front()->transform().localPosition();
  // Only x and z are tested, to within 0.001; the height of the first waypoint is free.
  if (std::abs(first.x) > 1e-3f || std::abs(first.z) > 1e-3f)
    return "its path '" + path->entity().name + "' does not start at the level's origin";

  if (finishes != 1) return "has " + std::to_string(finishes) + " finish points, expected exactly one";
  return {};
}

const std::string& LevelChecks::of(const Template& level) {
  Checked& c = checked_[&level];
  // A new entry holds a null reference, so it fails this comparison and is checked at once, as is
  // an entry whose template has gone.
  if (c.level.get() != &level) {
    c.level.reset(const_cast<Template*>(&level));
    c.reason = level.root ? checkLevelTemplate(*level.root) : "is missing";
  }
  return c.reason;
}

}  // namespace hd
