#pragma once
// The cameras of a world that are active and enabled now, kept by the cameras
// themselves, so "could any camera show this?" is asked without a walk over the scene.
// A world service: `world.service<Cameras>()`.
#include <vector>

#include "engine/math/Vec3.h"

namespace hd {

class Camera;
class World;

class Cameras {
 public:
  explicit Cameras(World& world) : world_(&world) {}
  void add(Camera& camera);
  void remove(Camera& camera);
  [[nodiscard]] const std::vector<Camera*>& live() const { return live_; }
  // False only when there are cameras and `at` is more than `margin` beyond the reach of
  // every one (Camera::reach, as far as the renderer draws). With no camera at all
  // nothing tells, so true.
  [[nodiscard]] bool mayShow(Vec3 at, float margin) const;

 private:
  World* world_;
  std::vector<Camera*> live_;
};

}  // namespace hd
