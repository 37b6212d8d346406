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
#include <cstdint>
#include <vector>

#include "engine/anim/AnimationController.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Entity.h"
#include "engine/tween/PathGeometry.h"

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
  // How far ahead a start from a stop is measured: longer windows count as this long.
  static constexpr float kWindowLook = 3.0f;

  // The narrowest safe window it used since the last reset: after setting off from a
  // stand across a stretch where it may not wait (a road, a track), the time that
  // stretch stayed wholly clear of traffic; kWindowLook when it never used one or every
  // one stayed open that long.
  [[nodiscard]] float narrowestWindow() const { return narrowestWindow_; }

 private:
  // An upright box seen from above: `half.x` across `axis`, `half.z` along its normal,
  // `half.y` up. `reach` is its footprint's extent along world x and z, for coarse
  // culling and marking.
  struct Box {
    Vec3 center, half;
    Vec3 axis{1, 0, 0};
    Vec3 reach;
  };
  struct Hazard {
    Ref<Collider> collider;
    Ref<Entity> owner;  // whose tag says what it is
    Ref<AnimationController> gate;
    Box box{};
    Vec3 velocity{};
    Vec3 shape{};  // the collider's half size, read when the hazards are refreshed
    bool seenLastFrame = false;
    bool active = false;
    // Nothing moves it (no body of its own or above it, no gate): its box is read once
    // per attempt and checked again only when the hazards are refreshed.
    bool still = false;
    bool hasClosedBox = false;
    Box closedBox{};                  // a gate's arm where it lies across the road
    Vec3 stripDir{};                  // direction of the strip last marked on the road
    float blockFrom = 0;              // a gate blocks from this many seconds ahead
    bool wasOpen = false;             // a gate's open flag the frame before
    float closingFor = -1;            // seconds since its arm started down, -1 while up or down
    int chunkFrom = 0, chunkTo = -1;  // a still hazard: the stretch of road it is near
  };
  // A stretch of road as a circle around its middle, to cull hazards that are far
  // from the road ahead.
  struct Chunk {
    Vec3 center;
    float radius = 0;
  };

  void learnLevel(World& world);
  void refreshHazards(World& world);
  void observe(float dt);
  // A collider's half size, scale included.
  [[nodiscard]] static Vec3 shapeHalf(const Collider& c);
  [[nodiscard]] static Box readBox(const Collider& c, Vec3 half);
  void markStrip(Hazard& h);
  void markBox(const Box& b);
  void placeStill(Hazard& h);
  [[nodiscard]] bool nearChunk(const Box& b, float reach, int chunk) const;
  [[nodiscard]] Box carBoxAt(float s) const;
  // Seconds until the first predicted touch along the car's travel (holding or not);
  // a large number when nothing touches within `horizon`. When holding, the check ends
  // at `untilS` if given, otherwise (with `untilSafe`) at the first place to wait that
  // the car reaches after a short look, which is written to `safeAt`.
  [[nodiscard]] float firstTouch(bool holding, float horizon, float dt, bool untilSafe, float untilS = -1,
                                 float* safeAt = nullptr) const;
  [[nodiscard]] bool safeToWait(float s) const;
  void timeWindow(bool hold, float dt);

  const void* pathKey_ = nullptr;
  PathGeometry path_;
  float length_ = 0;
  float s_ = 0;
  float smooth_ = 0;  // the car's throttle, mirrored from the known ramp
  bool held_ = false;
  float narrowestWindow_ = kWindowLook;
  // The window being timed: seconds since setting off (-1: none) across [from, to],
  // and when the stretch was first wholly clear after that (-1: not yet).
  float windowAt_ = -1, windowFrom_ = 0, windowTo_ = 0, windowOpenedAt_ = -1;
  std::vector<Box> windowBoxes_;  // the car's box every metre of that stretch
  Chunk windowReach_{};           // a circle around all of them
  // Where the standing decision to go was made for: a place to wait on.
  float goUntil_ = 0;
  Vec3 carHalf_{1.1f, 0.8f, 2.2f};
  float carLift_ = 0.8f;
  std::vector<Hazard> hazards_;
  std::vector<std::uint8_t> unsafe_;  // per metre of road: a place not to wait on
  std::vector<Chunk> chunks_;
  int framesToRefresh_ = 0;
  mutable int hint_ = 0;
  std::vector<int> near_;  // indices of hazards worth predicting this frame
};

}  // namespace hd
