#pragma once
// Tweens: values that change smoothly over time (a panel's alpha, an object's scale) and
// motions of an object through a list of points. One TweenSystem per world steps them
// all at the tweens phase of the frame, after onUpdate and routines.
//
// How to use:
//
//   auto& tweens = TweenSystem::of(world());
//
//   // Fade a panel in, then out after 2.5 s, on real time (works while paused).
//   tweens.killTweensOf(*group);
//   tweens.fadeAlpha(*group, 1, 0.3f).unscaled();
//   tweens.fadeAlpha(*group, 0, 0.3f).delay(2.5f).unscaled();
//
//   // Grow a sign to 2.5 times its size in half a second.
//   tweens.scaleTo(sign, {2.5f, 2.5f, 2.5f}, 0.5f);
//
//   // Drive a car along a curve through three points at 10 units per second.
//   PathMotionDef def;
//   def.points = {{0, 0, 0}, {10, 0, 10}, {20, 0, 0}};
//   def.speed = 10;
//   def.onWaypoint = [](int point) { Log::infof("passed {}", point); };
//   PathMotion motion = tweens.moveAlongPath(car, std::move(def));
//   motion.pause();              // stands where it is
//   motion.setTimeScale(0.5f);   // half the speed it was made with
//   motion.play();
//   motion.goTo(1);              // jump onto the middle point
//   motion.kill();               // gone; the handle now reads as none
//
// A driver that varies its speed every frame makes the motion once at a reference
// speed and sets the time scale to wanted / reference each frame: a time scale of 0
// holds the object still without pausing the motion.
//
// Tweens are owned here, not by their targets: they end by themselves when they
// complete, when killed, or (silently, without callbacks) when their target is
// destroyed. Callbacks may kill tweens and start new ones; a tween started during the
// tweens phase first moves in the next frame, one started earlier in the frame moves
// in this one.
#include <memory>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/FrameSystem.h"
#include "engine/tween/PathMotion.h"
#include "engine/tween/Tween.h"

namespace hd {

class CanvasGroup;
class Entity;
class Object;
class Time;
class Transform;
class World;

namespace detail {
class TweenState;
}

class TweenSystem : public FrameSystem {
 public:
  // The world's tween system, attached on first use.
  static TweenSystem& of(World& world);
  // Unscaled tweens run on the real time of `time`.
  explicit TweenSystem(const Time& time) : time_(time) {}

  // Value tweens start from the value the target has when they begin (after their
  // delay) and ease with OutQuad unless told otherwise.
  Tween fadeAlpha(CanvasGroup& group, float to, float duration);
  Tween scaleTo(Entity& target, Vec3 to, float duration);
  Tween scaleTo(Transform& target, Vec3 to, float duration);

  // Starts moving `target` along the path of `def` and puts it on the path's start at
  // once. Playing from now; pause() it to wait. A motion without points, with a
  // non-finite point, or with no usable speed or duration is refused with an error in
  // the log and the handle is none.
  PathMotion moveAlongPath(Entity& target, PathMotionDef def);

  // Kills every tween whose target is `target`, or, for an entity, a component of it.
  // Returns how many.
  int killTweensOf(const Object& target);
  // Tweens still running or waiting.
  [[nodiscard]] std::size_t count() const;

  void step(float delta) override;

 private:
  template <typename S>
  std::shared_ptr<S> keep(std::shared_ptr<S> state);

  const Time& time_;
  std::vector<std::shared_ptr<detail::TweenState>> tweens_;
  std::vector<std::shared_ptr<detail::TweenState>> added_;  // started while stepping
  bool stepping_ = false;
};

}  // namespace hd
