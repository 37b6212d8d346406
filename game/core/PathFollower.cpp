/*
 * Turns a container's waypoints into a path motion and carries it on by loop type. StartMove
 * copies and orders the points, createMotion starts the tween and hooks its callbacks, and these
 * return through onWaypoint to fire bound events and through onEnd to prepare the next run.
 * Meanwhile onUpdate plays, pauses, rescales or kills that motion from the input and the game
 * state.
 */
#include "game/core/PathFollower.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"
#include "game/core/GameManager.h"
#include "game/core/GameSounds.h"

namespace hd {

namespace {
void invoke(const ClickBinding& hook) {
  if (!hook.target) return;
  if (const TypeInfo* type = hook.target->typeInfo())
    if (const auto* fn = type->operation(hook.op)) (*fn)(*hook.target);
}
}  // namespace

void PathFollower::UpdatePath() {
  stop = false;
  if (onStartMove) StartMove();
  Pause();
}

// The flag blocks the throttle in onUpdate, so a held screen cannot resume the motion until
// UpdatePath clears it.
void PathFollower::stopmovement() {
  Pause();
  stop = true;
}

void PathFollower::Play() {
  if (tween) tween.play();
}

void PathFollower::Pause() {
  if (tween) tween.pause();
}

void PathFollower::Stop() {
  stopAllRoutines();
  tween.kill();
  tween = PathMotion{};
}

void PathFollower::GoToWaypoint(int index) {
  if (!tween) return;
  // The index counts in the unreversed order: with 5 waypoints and reverse set, index 1 becomes
  // point 3.
  const int point = reverse ? waypointCount() - 1 - index : index;
  tween.goTo(point, true);
}

void PathFollower::StartMove() {
  if (!pathContainer) {
    Log::warning(entity().name + " has no path! Please set Path Container.");
    return;
  }
  waypoints = pathContainer->waypoints(!local);
  // Player mode overwrites speed each frame, so the value the tween is built with is kept as the
  // base for applyTimeScale.
  originSpeed = speed;
  originRot = transform().rotation();
  const int count = waypointCount();
  // The std::clamp below needs an upper bound of at least 0, so an empty path has to leave here.
  if (count == 0) {
    Log::warning(entity().name + " has no path! Please set Path Container.");
    return;
  }
  startPoint = std::clamp(startPoint, 0, count - 1);
  int s = startPoint;
  if (reverse) {
    std::reverse(waypoints.begin(), waypoints.end());
    s = (count - 1) - startPoint;
  }
  wpPos.clear();
  // An approach keeps only the points from the start onwards; otherwise the list stays whole and
  // GoToWaypoint jumps ahead later. With 5 waypoints, startPoint 1 and reverse set, an approach
  // keeps points 3 and 4 of the reversed list.
  for (int k = moveToPath ? s : 0; k < count; ++k) {
    Vec3 p = waypoints[static_cast<std::size_t>(k)];
    p.y += sizeToAdd;
    wpPos.push_back(p);
  }
  while (static_cast<int>(events.size()) < count) events.push_back({});
  Stop();
  if (!moveToPath && loopType == LoopType::random) shuffle();
  createMotion();
  if (!moveToPath && startPoint > 0) {
    GoToWaypoint(startPoint);
    startPoint = 0;
  }
  if (speed != originSpeed) applyTimeScale();
}

void PathFollower::createMotion() {
  PathMotionDef def;
  def.points = wpPos;
  def.type = pathType;
  def.closed = closeLoop;
  def.local = local;
  def.timing = timeValue == TimeValue::speed ? PathTiming::Speed : PathTiming::Duration;
  def.speed = originSpeed;
  def.duration = originSpeed;
  if (loopType == LoopType::yoyo) {
    def.loops = -1;
    def.loopType = TweenLoop::Yoyo;
  }
  if (easeType != Ease::Unset)
    def.ease = easeType;
  else
    def.ease = animEaseType;
  def.orientation = static_cast<PathOrientation>(pathMode);
  def.lookAhead = lookAhead;
  def.lockPosition = lockPosition;
  def.lockRotation = lockRotation;

  // The callbacks hold a weak handle and test it, so a tween that outlives the component calls
  // nothing.
  const Ref<PathFollower> self(this);
  if (moveToPath) {
    // Travel from where the object stands onto the path, then carry on along it.
    def.fromCurrentPosition = true;
    def.onWaypoint = [self](int point) {
      if (self) self->onArrival(point);
    };
  } else {
    if (!wpPos.empty()) {
      if (local && transform().entity().parent())
        transform().setLocalPosition(wpPos.front());
      else
        transform().setPosition(wpPos.front());
    }
    def.onWaypoint = [self](int point) {
      if (self) self->onWaypoint(point);
    };
    // Yoyo repeats without end inside one tween, so its turns are caught per run instead of on
    // completion.
    if (loopType == LoopType::yoyo)
      def.onRunComplete = [self] {
        if (self) self->onEnd();
      };
    else
      def.onComplete = [self] {
        if (self) self->onEnd();
      };
  }
  if (pathMode == PathMode::ignore && waypointRotation == WaypointRotation::all) {
    if (!rotationTarget) rotationTarget = &entity();
    def.onUpdate = [self] {
      if (self) self->turnTowardsWaypoints();
    };
  }
  tween = TweenSystem::of(world()).moveAlongPath(entity(), std::move(def));
  tween.play();
}

void PathFollower::onArrival(int point) {
  if (point < 1) return;
  Stop();
  // Must be cleared before createMotion, which would otherwise set up another approach. The
  // approach list may have begun at startPoint, so it is rebuilt whole.
  moveToPath = false;
  rebuildFromFirst();
  createMotion();
}

void PathFollower::rebuildFromFirst() {
  wpPos.clear();
  for (Vec3 p : waypoints) {
    p.y += sizeToAdd;
    wpPos.push_back(p);
  }
}

void PathFollower::onWaypoint(int point) {
  const int count = waypointCount();
  int w = closeLoop && point == count ? 0 : pathContainer ? pathContainer->indexOfWaypoint(point) : -1;
  if (w < 0) return;
  // Mirrors back to the unreversed index: of 5 waypoints, 1 becomes 3. Yoyo keeps its point list
  // while onEnd flips reverse, so it is left out.
  if (loopType != LoopType::yoyo && reverse) w = (count - 1) - w;
  if (loopType == LoopType::random) {
    if (w >= static_cast<int>(rndArray.size())) return;
    const bool last = point == static_cast<int>(rndArray.size()) - 1;
    w = rndArray[static_cast<std::size_t>(w)];
    currentPoint = w;
    // The last point of a shuffled run updates currentPoint but fires no event.
    if (last) return;
  } else {
    currentPoint = w;
  }
  if (w < static_cast<int>(events.size())) invoke(events[static_cast<std::size_t>(w)]);
}

void PathFollower::onEnd() {
  switch (loopType) {
    case LoopType::none:
      break;
    case LoopType::loop:
      currentPoint = 0;
      createMotion();
      break;
    case LoopType::pingPong:
      // Flag and list turn together, so onWaypoint still finds the same event for the same place.
      reverse = !reverse;
      std::reverse(waypoints.begin(), waypoints.end());
      rebuildFromFirst();
      createMotion();
      break;
    case LoopType::random:
      shuffle();
      createMotion();
      break;
    case LoopType::yoyo:
      reverse = !reverse;
      break;
  }
}

void PathFollower::shuffle() {
  // Starting from the unshuffled order makes rndArray hold indexes into waypoints: with {2, 0, 1}
  // the first stop is waypoint 2, and onWaypoint looks up event 2.
  rebuildFromFirst();
  const int count = static_cast<int>(wpPos.size());
  rndArray.resize(static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) rndArray[static_cast<std::size_t>(k)] = k;
  for (int k = count - 1; k > 0; --k)
    std::swap(rndArray[static_cast<std::size_t>(k)],
              rndArray[static_cast<std::size_t>(world().random().intRange(0, k + 1))]);
  std::vector<Vec3> shuffled;
  for (int idx : rndArray) shuffled.push_back(wpPos[static_cast<std::size_t>(idx)]);
  wpPos = std::move(shuffled);
}

void PathFollower::turnTowardsWaypoints() {
  if (!rotationTarget || !pathContainer || !tween) return;
  std::vector<Quat> rotations;
  for (const auto& point : pathContainer->entity().children()) rotations.push_back(point->transform().rotation());
  if (rotations.empty()) return;
  const auto place = tween.place();
  // With 4 rotations, span 1 at fraction 0.25 blends a quarter of the way from rotation 1 to 2;
  // span 3 has no successor and holds rotation 3.
  const int a = std::clamp(place.span, 0, static_cast<int>(rotations.size()) - 1);
  const int b = std::min(a + 1, static_cast<int>(rotations.size()) - 1);
  rotationTarget->transform().setRotation(
      slerp(rotations[static_cast<std::size_t>(a)], rotations[static_cast<std::size_t>(b)], place.fraction));
}

// In speed mode, 20 over a base of 50 gives 0.4; in duration mode, 20 against a base of 10 gives
// 0.5. A zero divisor gives scale 0, which halts the motion.
void PathFollower::applyTimeScale() {
  if (!tween) return;
  if (timeValue == TimeValue::speed)
    tween.setTimeScale(originSpeed != 0 ? speed / originSpeed : 0);
  else
    tween.setTimeScale(speed != 0 ? originSpeed / speed : 0);
}

void PathFollower::onUpdate() {
  if (isPlayer) {
    // The throttle of the previous frame sets this frame's speed: the ramp runs one
    // frame late, so the first held frame does not move.
    speed = smooth * 100.0f;
    applyTimeScale();
    if (world().input().held() && !stop && GameManager::of(world()).isGameStart) {
      // The test comes before the step, so smooth can pass 1 by less than one step: steps of 0.3
      // end at about 1.2.
      if (smooth < 1) smooth += smoothSpeed;
      Play();
    }
    if (world().input().releasedThisFrame() && !stop && GameManager::of(world()).isGameStart) {
      Pause();
      smooth = 0;
      if (GameSounds* sounds = GameSounds::of(world())) sounds->PlayBreak();
    }
    if (GameManager::of(world()).isGameOver) Stop();
  } else {
    if (!GameManager::of(world()).isGameOver)
      Play();
    else
      Stop();
  }
}

}  // namespace hd
