#pragma once
// The running state of one path motion, owned by the tween system. Not for game code.
#include "engine/math/Quat.h"
#include "engine/tween/PathGeometry.h"
#include "engine/tween/PathMotion.h"
#include "engine/tween/TweenState.h"

namespace hd {

class Entity;

namespace detail {

class PathMotionState : public TweenState {
 public:
  // `def` has been checked: at least one finite point, a usable speed or duration.
  // Puts the object on the start of the path at once.
  PathMotionState(Entity& target, PathMotionDef def);

  void goTo(int point, bool andPlay);

  PathGeometry geometry;
  double runDuration = 0;
  int lastPoint = -1;
  float pathDistance = 0;  // where the object stands, in the path's own order
  bool backward = false;

 protected:
  void stepBy(double dt) override;

 private:
  // Reports every point up to `runDistance` (distance covered in this run); false
  // when a callback ended the motion.
  bool reportUpTo(float runDistance);
  void applyPose(float distance);
  [[nodiscard]] Vec3 travelDirection(float distance, Vec3 position);
  [[nodiscard]] bool orientationFor(Vec3 direction, Quat& out) const;
  [[nodiscard]] double timeForShare(float share) const;

  PathOrientation orientation_;
  float lookAhead_;
  Axis lockPosition_, lockRotation_;
  bool local_;
  int loops_;
  TweenLoop loopType_;
  std::function<void(int)> onWaypoint_;
  std::function<void()> onRunComplete_, onUpdate_;

  double elapsed_ = 0;  // seconds into the current run
  int runsDone_ = 0;
  int nextPoint_ = 0;  // the next point to report in the direction of travel
  int hint_ = -1, aheadHint_ = -1;
};

}  // namespace detail
}  // namespace hd
