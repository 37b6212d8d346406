#pragma once
// A careful player: each frame it looks at the road ahead and the traffic near the car
// and says whether to hold the screen. It only looks; the runner turns its answer into
// the pointer, as a person's thumb would.
//
// What it sees: the car's place along its path (the road drawn on the screen), the
// boxes of everything tagged "Vehicle" or "Obstacle" and how they moved since the last
// frame, and whether a gate's animator shows it open. It predicts the car's travel if
// it holds (the speed ramp is known) and if it lets go (it stops dead), moves every
// hazard on at its seen velocity, and holds only while the road it would cover until
// the next safe place to wait stays clear.
#include "engine/anim/AnimationController.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/tween/PathGeometry.h"

#include <cstdint>
#include <vector>

namespace hd {

class World;

class AutoPlayer {
public:
  // Forget the level: called when a new level is on screen.
  void reset();
  // Whether to hold the pointer during the coming frame. `dt` is the frame's step.
  [[nodiscard]] bool decide(World& world, float dt);

  // Seconds ahead the player looks when it holds.
  static constexpr float kHorizon = 1.5f;

private:
  struct Box {
    Vec3 center, half;
  };
  struct Hazard {
    Ref<Collider> collider;
    Ref<Entity> owner;  // whose tag says what it is
    Ref<AnimationController> gate;
    Box box{};
    Vec3 velocity{};
    bool seenLastFrame = false;
    bool active = false;
    bool hasClosedBox = false;
    Box closedBox{};      // a gate's arm where it lies across the road
    Vec3 stripDir{};      // direction of the strip last marked on the road
    float blockFrom = 0;  // a gate blocks from this many seconds ahead
  };

  void learnLevel(World& world);
  void refreshHazards(World& world);
  void observe(float dt);
  void markStrip(Hazard& h);
  void markBox(const Box& b);
  [[nodiscard]] Box carBoxAt(float s) const;
  // Seconds until the first predicted touch along the car's travel (holding or not);
  // a large number when nothing touches within `horizon`.
  [[nodiscard]] float firstTouch(bool holding, float horizon, float dt, bool untilSafe) const;
  [[nodiscard]] bool safeToWait(float s) const;

  const void* pathKey_ = nullptr;
  PathGeometry path_;
  float length_ = 0;
  float s_ = 0;
  float smooth_ = 0;  // the car's throttle, mirrored from the known ramp
  bool held_ = false;
  Vec3 carHalf_{1.1f, 0.8f, 2.2f};
  float carLift_ = 0.8f;
  std::vector<Hazard> hazards_;
  std::vector<std::uint8_t> unsafe_;  // per metre of road: a place not to wait on
  int framesToRefresh_ = 0;
  std::vector<int> near_;  // indices of hazards worth predicting this frame
};

}  // namespace hd
