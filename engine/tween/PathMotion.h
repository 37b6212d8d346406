#pragma once
// Moving an entity through a list of points: the settings (PathMotionDef) and the
// handle of a running motion (PathMotion). Made by TweenSystem::moveAlongPath; see
// TweenSystem.h for an example.
//
// The enums keep the numbers scene data uses for the same settings, so a component
// can store them as its own fields and hand them over unchanged.
#include <functional>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PathGeometry.h"
#include "engine/tween/Tween.h"

namespace hd {

// How the motion turns the object as it goes.
//  None: leaves the rotation alone.
//  Full3D: the object's +z faces the direction of travel, +y kept up.
//  TopDown2D: for a path in the XY plane seen down the z axis; turns about z only, so
//    that the object's +y points along the travel.
//  SideScroller2D: for a path in the XY plane seen from the side; turns about z only
//    so that +x points along the travel, and faces about (180 degrees about y) while
//    moving towards -x so it is never upside down.
enum class PathOrientation { None = 0, Full3D = 1, TopDown2D = 2, SideScroller2D = 3 };

// Speed: PathMotionDef::speed in units per second along the curve. Duration:
// PathMotionDef::duration seconds for the whole path. Either way travel is at constant
// speed along the curve (before easing).
enum class PathTiming { Duration = 0, Speed = 1 };

// What each run after the first does: Restart jumps back to the first point; Yoyo
// runs the path backwards, then forwards again, and so on.
enum class TweenLoop { Restart = 0, Yoyo = 1 };

// A set of axes, stored in data as the sum of X = 1, Y = 2, Z = 4.
enum class Axis : unsigned { None = 0, X = 1, Y = 2, Z = 4, All = 7 };
constexpr Axis operator|(Axis a, Axis b) {
  return static_cast<Axis>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool hasAxis(Axis set, Axis a) { return (static_cast<unsigned>(set) & static_cast<unsigned>(a)) != 0; }

struct PathMotionDef {
  // The points to pass, in world space (or the parent's space with `local`).
  std::vector<Vec3> points;
  PathType type = PathType::CatmullRom;
  // Runs on from the last point back to the first; that closing point is reported to
  // onWaypoint as index points.size(), one past the last given point.
  bool closed = false;
  // Starts from where the object stands: its current position becomes point 0 and the
  // given points follow as 1, 2, ...
  bool fromCurrentPosition = false;
  // The points are in the object's parent space and the motion sets the local
  // position and rotation; otherwise everything is world space.
  bool local = false;

  PathTiming timing = PathTiming::Speed;
  float speed = 1;     // units per second, with PathTiming::Speed; must be > 0
  float duration = 1;  // seconds for one run, with PathTiming::Duration; >= 0
  Easing ease = Ease::Linear;
  float delay = 0;
  bool unscaled = false;  // run on real time, unaffected by the game's time scale

  // Number of runs; -1 for endless (other values below 1 read as 1).
  int loops = 1;
  TweenLoop loopType = TweenLoop::Restart;

  PathOrientation orientation = PathOrientation::Full3D;
  // How far ahead the object looks, as a share of the path's length (0 to 1): it
  // turns to face the path's point that far ahead in the direction of travel, which
  // rounds off its turning. 0 faces along the path itself. Past an open end the path
  // is taken to run on straight.
  float lookAhead = 0;
  // Axes the motion leaves alone: locked position axes keep whatever value the object
  // has (in the motion's space), locked rotation axes keep its Euler angle about them.
  Axis lockPosition = Axis::None;
  Axis lockRotation = Axis::None;

  // Called once for every point reached, in order, with the point's index; also when
  // several are passed in one frame. The first point is reported on the motion's first
  // frame and again after each Restart; a yoyo's way back reports n-2 down to 0, as its
  // turning points are reported once. The object already stands where this frame put
  // it.
  std::function<void(int point)> onWaypoint;
  // At the end of every run, before the next one begins (for a yoyo: at each turn).
  std::function<void()> onRunComplete;
  // Once, after the last run; never for an endless motion. The object stands exactly
  // on the final point.
  std::function<void()> onComplete;
  // After every frame the motion moved (or stood, at time scale 0).
  std::function<void()> onUpdate;
};

class PathMotion : public Tween {
 public:
  PathMotion() = default;
  using Tween::Tween;

  // Puts the object at once exactly on point `point` (clamped to the points) of the
  // current run, reports it to onWaypoint, and continues from there; also plays the
  // motion unless `andPlay` is false. Ends a pending delay.
  void goTo(int point, bool andPlay = true);

  // Points of the motion (with the start and closing points where they apply).
  [[nodiscard]] int pointCount() const;
  // The point reported last, -1 before the first.
  [[nodiscard]] int lastPoint() const;
  // Length of the path in its space's units.
  [[nodiscard]] float length() const;
  // Where along the path the object stands, 0 (first point) to 1 (last), in the
  // path's own order whichever way it runs.
  [[nodiscard]] float progress() const;
  // The span (named by the point it starts from) and the share of it covered.
  [[nodiscard]] PathGeometry::Place place() const;
  // On a yoyo's way back.
  [[nodiscard]] bool runningBackward() const;
};

}  // namespace hd
