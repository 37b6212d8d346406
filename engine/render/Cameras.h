#pragma once
// The cameras of a world that are active and enabled now, kept by the cameras
// themselves, so "could any camera show this?" is asked without a walk over the scene.
// A world service: `world.service<Cameras>()`.
//
// What only matters once it is drawn (a car's rolled wheels) may wait for the draw: a
// waiter is asked to catch up just before each frame is drawn, when the cameras stand
// where they are drawn from. A world that is never drawn never asks.
#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"

namespace hd {

class Camera;
class World;

// Work left for the draw, by something that keeps what it needs to do it exactly then.
class DrawWaiter {
 public:
  // Catches up if a camera may show it now; true when it no longer waits.
  virtual bool catchUpForDraw() = 0;

 protected:
  ~DrawWaiter() = default;
};

class Cameras {
 public:
  explicit Cameras(World& world) : world_(&world) {}
  void add(Camera& camera);
  void remove(Camera& camera);
  [[nodiscard]] const std::vector<Camera*>& live() const { return live_; }
  // False only when there are cameras and, for every one, `at` is more than `margin`
  // beyond its reach (Camera::reach, as far as the renderer draws), or more than `margin`
  // behind its eye and inside the cone of 60 degrees about the way it turns its back on
  // (nothing behind the eye is drawn, and the view may turn by up to 30 degrees before
  // it could show it). With no camera at all nothing tells, so true.
  [[nodiscard]] bool mayShow(Vec3 at, float margin) const;

  // A waiter is listed once however often it asks, and must stop waiting before it goes.
  void wait(DrawWaiter& waiter);
  void stopWaiting(DrawWaiter& waiter);
  // Called by whatever draws the world, before it reads any pose of the frame.
  void beforeDraw();
  [[nodiscard]] std::size_t waiting() const { return waiters_.size(); }

 private:
  // Each live camera's way ahead, worked out again only once it turned.
  struct Facing {
    const Camera* camera = nullptr;
    std::uint64_t turn[2] = {0, 0};  // the bits of the rotation it was worked out from
    Vec3 ahead{};
  };
  Vec3 aheadOf(const Camera& c, std::size_t i) const;

  World* world_;
  std::vector<Camera*> live_;
  mutable std::vector<Facing> facing_;  // one a live camera, in the same order
  std::vector<DrawWaiter*> waiters_;
};

}  // namespace hd
