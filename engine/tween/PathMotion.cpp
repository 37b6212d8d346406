/*
 * Drives an entity along a PathGeometry and answers queries about the motion. Each step adds time
 * to elapsed_, eases it into a share of the run, turns that into a distance, poses the entity
 * there and then reports the points passed. Distances come in two kinds, covered in this run and
 * along the path in its own order, and backward converts between them. Callbacks may end the
 * motion, so stepping tests finished() after onWaypoint_ and onRunComplete_ before it goes on.
 */
#include "engine/tween/PathMotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/tween/PathMotionState.h"

namespace hd {

namespace detail {

namespace {

// Runs ended within one frame before the rest of the frame's time is dropped; only
// reached with absurd time scales on very short paths.
constexpr int kMaxRunsPerFrame = 1000;

std::vector<Vec3> motionPoints(Entity& target, PathMotionDef& def) {
  std::vector<Vec3> points = std::move(def.points);
  if (def.fromCurrentPosition) {
    const Transform& t = target.transform();
    points.insert(points.begin(), def.local ? t.localPosition() : t.position());
  }
  return points;
}

}  // namespace

PathMotionState::PathMotionState(Entity& target, PathMotionDef def)
    : TweenState(target, &target),
      geometry(motionPoints(target, def), def.type, def.closed),
      orientation_(def.orientation),
      lookAhead_(std::clamp(std::isfinite(def.lookAhead) ? def.lookAhead : 0.0f, 0.0f, 1.0f)),
      lockPosition_(def.lockPosition),
      lockRotation_(def.lockRotation),
      local_(def.local),
      loops_(def.loops == -1 ? -1 : std::max(def.loops, 1)),
      loopType_(def.loopType),
      onWaypoint_(std::move(def.onWaypoint)),
      onRunComplete_(std::move(def.onRunComplete)),
      onUpdate_(std::move(def.onUpdate)) {
  ease = std::move(def.ease);
  onComplete = std::move(def.onComplete);
  delay = std::isfinite(def.delay) && def.delay > 0 ? def.delay : 0.0;
  unscaled = def.unscaled;
  // A 12-unit path at speed 4 takes 3 seconds, and a path of no length takes 0. The division
  // relies on moveAlongPath having refused speeds that aren't positive.
  runDuration = def.timing == PathTiming::Speed ? geometry.length() / static_cast<double>(def.speed)
                                                : static_cast<double>(def.duration);
  if (runDuration <= 0 && loops_ == -1) {
    Log::warningf("Endless path motion of {} takes no time; it runs once", target.name);
    loops_ = 1;
  }
  applyPose(0);
}

double PathMotionState::timeForShare(float share) const {
  if (runDuration <= 0) return 0;
  if (ease.isLinear()) return runDuration * share;
  // The easing is taken to rise; a search finds the time at which it reaches `share`.
  double lo = 0, hi = 1;
  // Forty halvings narrow the interval to about 1e-12 of a run. hi is the side where the easing
  // was not below share, so the result leans past the point rather than short of it.
  for (int i = 0; i < 40; ++i) {
    const double mid = (lo + hi) / 2;
    (ease(static_cast<float>(mid)) < share ? lo : hi) = mid;
  }
  return runDuration * hi;
}

void PathMotionState::goTo(int point, bool andPlay) {
  point = std::clamp(point, 0, geometry.pointCount() - 1);
  const float length = geometry.length();
  const float at = geometry.pointDistance(point);
  // On a path of length 10, a point at 4 is 6 into a backward run, so its time is looked up for
  // the share 0.6.
  const float runDistance = backward ? length - at : at;
  elapsed_ = timeForShare(length > 0 ? runDistance / length : 0.0f);
  delay = 0;
  if (andPlay) paused = false;
  // Posed from the table's distance, not from the time just found, so the search's rounding
  // doesn't shift the object.
  applyPose(at);
  nextPoint_ = point + (backward ? -1 : 1);
  lastPoint = point;
  if (onWaypoint_) onWaypoint_(point);
}

void PathMotionState::stepBy(double dt) {
  elapsed_ += dt;
  const float length = geometry.length();
  int runs = 0;
  // One pass for each run ended in this frame, then one for the run still going. With runDuration
  // 2, elapsed_ 1.5 and dt 1, the first pass leaves 0.5 and the second places the object a quarter
  // into the next run, before easing.
  for (;;) {
    const bool runEnds = elapsed_ + kTimeTolerance >= runDuration;
    // The end of a run is placed exactly, not through the easing, so the object stops
    // on the final point to the last bit.
    const float t = static_cast<float>(std::clamp(elapsed_ / runDuration, 0.0, 1.0));
    const float share = runEnds ? 1.0f : std::clamp(ease(t), 0.0f, 1.0f);
    const float runDistance = runEnds ? length : share * length;
    applyPose(backward ? length - runDistance : runDistance);
    if (!reportUpTo(runDistance)) return;
    if (!runEnds) break;

    ++runsDone_;
    if (onRunComplete_) {
      onRunComplete_();
      if (finished()) return;
    }
    if (loops_ != -1 && runsDone_ >= loops_) {
      complete();
      return;
    }
    // The rest of the frame carries over. It can be up to 1e-7 below zero, as a run may end that
    // much early; the clamp on t absorbs this.
    elapsed_ -= runDuration;
    if (loopType_ == TweenLoop::Yoyo) {
      backward = !backward;
      // The turning point was just reported, so it is skipped: with 4 points the way back starts
      // at 2 and the way out again at 1.
      nextPoint_ = backward ? geometry.pointCount() - 2 : 1;
    } else {
      nextPoint_ = 0;
    }
    if (++runs >= kMaxRunsPerFrame) elapsed_ = runDuration > 0 ? std::fmod(elapsed_, runDuration) : 0.0;
    if (runDuration <= 0) {
      // A path of no length or time cannot loop forever within one frame.
      elapsed_ = 0;
      break;
    }
  }
  if (onUpdate_) onUpdate_();
}

bool PathMotionState::reportUpTo(float runDistance) {
  const int count = geometry.pointCount();
  const float length = geometry.length();
  while (nextPoint_ >= 0 && nextPoint_ < count) {
    // Measured from the start of this run. Its last point gives exactly length, which is also what
    // stepBy passes at a run's end, so rounding can't lose it.
    const float at = backward ? length - geometry.pointDistance(nextPoint_) : geometry.pointDistance(nextPoint_);
    if (at > runDistance) break;
    const int point = nextPoint_;
    nextPoint_ += backward ? -1 : 1;
    lastPoint = point;
    if (onWaypoint_) {
      onWaypoint_(point);
      if (finished()) return false;
    }
  }
  return true;
}

Vec3 PathMotionState::travelDirection(float distance, Vec3 position) {
  const float sign = backward ? -1.0f : 1.0f;
  const float length = geometry.length();
  if (lookAhead_ > 0 && length > 0) {
    float ahead = distance + sign * lookAhead_ * length;
    Vec3 target;
    if (geometry.closed()) {
      // Wraps round the join: with length 20, 21 becomes 1, and -1 on a backward run becomes 19.
      // aheadHint_ is separate from hint_ because the two look-ups sit at different places in the
      // table.
      ahead = std::fmod(ahead, length);
      if (ahead < 0) ahead += length;
      target = geometry.positionAt(ahead, &aheadHint_);
    } else if (ahead > length) {
      target = geometry.point(geometry.pointCount() - 1) + geometry.directionAt(length) * (ahead - length);
    } else if (ahead < 0) {
      target = geometry.point(0) + geometry.directionAt(0) * ahead;
    } else {
      target = geometry.positionAt(ahead, &aheadHint_);
    }
    const Vec3 d = target - position;
    // With lookAhead_ 1 on a closed path the target is the object's own place, so the path's
    // direction is used instead.
    if (d.lengthSquared() > 1e-12f) return d;
  }
  return geometry.directionAt(distance, &hint_) * sign;
}

bool PathMotionState::orientationFor(Vec3 d, Quat& out) const {
  switch (orientation_) {
    case PathOrientation::None:
      return false;
    case PathOrientation::Full3D:
      if (d.lengthSquared() < 1e-12f) return false;
      out = Quat::lookRotation(d, Vec3::up());
      return true;
    case PathOrientation::TopDown2D:
      if (d.x * d.x + d.y * d.y < 1e-12f) return false;
      // atan2 measures from +x while the object's front is +y, hence the 90 degrees less: travel
      // along +x gives -90, along +y gives 0.
      out = Quat::axisAngle(Vec3::forward(), std::atan2(d.y, d.x) * kRadToDeg - 90.0f);
      return true;
    case PathOrientation::SideScroller2D: {
      if (d.x * d.x + d.y * d.y < 1e-12f) return false;
      // The tilt is taken as if moving right. For d = (-1, 1) it is 45 degrees, and the half turn
      // about y then mirrors it to the upper left.
      const Quat tilt = Quat::axisAngle(Vec3::forward(), std::atan2(d.y, std::abs(d.x)) * kRadToDeg);
      out = d.x < 0 ? Quat::axisAngle(Vec3::up(), 180.0f) * tilt : tilt;
      return true;
    }
  }
  return false;
}

void PathMotionState::applyPose(float distance) {
  pathDistance = distance;
  Entity* e = entity_.get();
  if (!e) return;
  Transform& t = e->transform();
  // The facing is worked out from this unlocked position, so the position locks applied further
  // down don't skew it.
  Vec3 p = geometry.positionAt(distance, &hint_);

  if (orientation_ != PathOrientation::None) {
    Quat q;
    if (orientationFor(travelDirection(distance, p), q)) {
      if (lockRotation_ != Axis::None) {
        const Vec3 now = (local_ ? t.localRotation() : t.rotation()).eulerDegrees();
        Vec3 want = q.eulerDegrees();
        if (hasAxis(lockRotation_, Axis::X)) want.x = now.x;
        if (hasAxis(lockRotation_, Axis::Y)) want.y = now.y;
        if (hasAxis(lockRotation_, Axis::Z)) want.z = now.z;
        q = Quat::euler(want);
      }
      if (local_)
        t.setLocalRotation(q);
      else
        t.setRotation(q);
    }
  }

  if (lockPosition_ != Axis::None) {
    const Vec3 now = local_ ? t.localPosition() : t.position();
    if (hasAxis(lockPosition_, Axis::X)) p.x = now.x;
    if (hasAxis(lockPosition_, Axis::Y)) p.y = now.y;
    if (hasAxis(lockPosition_, Axis::Z)) p.z = now.z;
  }
  if (local_)
    t.setLocalPosition(p);
  else
    t.setPosition(p);
}

}  // namespace detail

namespace {
// The cast is unchecked: a PathMotion handle has to hold a PathMotionState, as those from
// moveAlongPath do.
std::shared_ptr<detail::PathMotionState> asPath(const std::shared_ptr<detail::TweenState>& s) {
  return std::static_pointer_cast<detail::PathMotionState>(s);
}
}  // namespace

void PathMotion::goTo(int point, bool andPlay) {
  if (auto s = live()) asPath(s)->goTo(point, andPlay);
}

int PathMotion::pointCount() const {
  const auto s = live();
  return s ? asPath(s)->geometry.pointCount() : 0;
}

int PathMotion::lastPoint() const {
  const auto s = live();
  return s ? asPath(s)->lastPoint : -1;
}

float PathMotion::length() const {
  const auto s = live();
  return s ? asPath(s)->geometry.length() : 0.0f;
}

float PathMotion::progress() const {
  const auto s = live();
  if (!s) return 0;
  const auto p = asPath(s);
  const float length = p->geometry.length();
  return length > 0 ? p->pathDistance / length : 0.0f;
}

PathGeometry::Place PathMotion::place() const {
  const auto s = live();
  return s ? asPath(s)->geometry.placeAt(asPath(s)->pathDistance) : PathGeometry::Place{};
}

bool PathMotion::runningBackward() const {
  const auto s = live();
  return s && asPath(s)->backward;
}

}  // namespace hd
