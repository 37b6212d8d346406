#pragma once
// What the tween system keeps for one tween. Handles (Tween, PathMotion) point at it
// weakly; only the system owns it. Not for game code.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"

namespace hd {

class Entity;

namespace detail {

// Sums of small float frame times fall short of a round duration by a hair; a tween
// whose time is within this of its end has ended, as the world's waits do.
inline constexpr double kTimeTolerance = 1e-7;

class TweenState {
 public:
  TweenState(Object& target, Entity* targetEntity) : target_(&target), entity_(targetEntity) {}
  virtual ~TweenState() = default;
  TweenState(const TweenState&) = delete;
  TweenState& operator=(const TweenState&) = delete;

  // One frame: `scaledDelta` is the world's game-time delta. Handles the delay, pause
  // and time scale, then moves the tween on.
  void advance(float scaledDelta, float unscaledDelta);

  [[nodiscard]] bool finished() const { return finished_ || !target_; }
  void finish() { finished_ = true; }
  // The tween's target is `o`, or `o` is the entity its target component lives on.
  [[nodiscard]] bool targets(const Object& o) const;

  bool paused = false;
  bool unscaled = false;
  float timeScale = 1;
  double delay = 0;  // seconds still to wait before the first move
  Easing ease;
  std::function<void()> onComplete;

 protected:
  // Moves on by `dt` seconds of the tween's own time (never negative).
  virtual void stepBy(double dt) = 0;
  // The tween's last run ended: ends it, then fires onComplete.
  void complete();

  Ref<Object> target_;
  Ref<Entity> entity_;

 private:
  bool finished_ = false;
};

}  // namespace detail
}  // namespace hd
