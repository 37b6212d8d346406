/*
 * Creates tweens, advances them once per step and owns them through shared pointers, while the
 * handles given out hold weak ones. The creating functions check their input, and a refused
 * request returns an empty handle. A tween ends by being flagged as finished, and step removes it
 * afterwards. Tweens started by a callback during a step wait in added_ and join tweens_ when the
 * loop is over.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/PathMotionState.h"
#include "engine/tween/TweenState.h"
#include "engine/ui/CanvasGroup.h"

namespace hd {

namespace {

// A value moved from wherever it stands when the tween begins to `to`.
template <typename T>
class ValueTweenState : public detail::TweenState {
 public:
  ValueTweenState(Object& target, Entity* entity, std::function<T()> get, std::function<void(T)> set, T to,
                  double duration)
      : TweenState(target, entity), get_(std::move(get)), set_(std::move(set)), to_(to), duration_(duration) {
    ease = Ease::OutQuad;
  }

 protected:
  void stepBy(double dt) override {
    // advance calls this only once the delay is over, so the start value includes changes made
    // while waiting.
    if (!begun_) {
      begun_ = true;
      from_ = get_();
    }
    elapsed_ += dt;
    // A duration of 0 ends here on the first step, so the division below never sees it. The value
    // is set to to_ itself, free of rounding, before the completion callback runs.
    if (elapsed_ + detail::kTimeTolerance >= duration_) {
      set_(to_);
      complete();
      return;
    }
    // The eased share isn't clamped: going from 2 to 6, a share of 0.75 gives 5 and an
    // overshooting 1.1 gives 6.4.
    set_(from_ + (to_ - from_) * ease(static_cast<float>(elapsed_ / duration_)));
  }

 private:
  std::function<T()> get_;
  std::function<void(T)> set_;
  T from_{}, to_;
  double duration_;
  double elapsed_ = 0;
  bool begun_ = false;
};

double checkedDuration(float duration, const char* what) {
  if (std::isfinite(duration) && duration >= 0) return duration;
  Log::warningf("{} tween duration {} read as 0", what, duration);
  return 0;
}

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

TweenSystem& TweenSystem::of(World& world) {
  if (auto* s = world.system<TweenSystem>()) return *s;
  auto system = std::make_unique<TweenSystem>(world.time());
  TweenSystem& ref = *system;
  world.addSystem(FramePhase::Tweens, std::move(system));
  return ref;
}

// The step loop re-reads the size of tweens_, so a tween put there by a callback would already
// move in the frame it was made.
template <typename S>
std::shared_ptr<S> TweenSystem::keep(std::shared_ptr<S> state) {
  (stepping_ ? added_ : tweens_).push_back(state);
  return state;
}

Tween TweenSystem::fadeAlpha(CanvasGroup& group, float to, float duration) {
  // std::clamp would let NaN through, whereas infinities come out of it as 0 or 1.
  if (std::isnan(to)) {
    Log::error("Alpha tween to NaN refused");
    return {};
  }
  Ref<CanvasGroup> g(&group);
  return Tween(keep(std::make_shared<ValueTweenState<float>>(
      group, &group.entity(), [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, std::clamp(to, 0.0f, 1.0f),
      checkedDuration(duration, "Alpha"))));
}

Tween TweenSystem::scaleTo(Entity& target, Vec3 to, float duration) {
  if (!finite(to)) {
    Log::errorf("Scale tween of {} to a non-finite scale refused", target.name);
    return {};
  }
  Ref<Entity> e(&target);
  return Tween(keep(std::make_shared<ValueTweenState<Vec3>>(
      target, &target, [e] { return e->transform().localScale(); }, [e](Vec3 s) { e->transform().setLocalScale(s); },
      to, checkedDuration(duration, "Scale"))));
}

Tween TweenSystem::scaleTo(Transform& target, Vec3 to, float duration) {
  return scaleTo(target.entity(), to, duration);
}

PathMotion TweenSystem::moveAlongPath(Entity& target, PathMotionDef def) {
  if (def.points.empty()) {
    Log::errorf("Path motion of {} has no points", target.name);
    return {};
  }
  if (!std::all_of(def.points.begin(), def.points.end(), finite)) {
    Log::errorf("Path motion of {} has a non-finite point", target.name);
    return {};
  }
  // Written as a negation so that NaN fails too. Only the setting that timing selects is checked,
  // as the other isn't used.
  if (def.timing == PathTiming::Speed && !(std::isfinite(def.speed) && def.speed > 0)) {
    Log::errorf("Path motion of {} needs a positive speed, got {}", target.name, def.speed);
    return {};
  }
  if (def.timing == PathTiming::Duration && !(std::isfinite(def.duration) && def.duration >= 0)) {
    Log::errorf("Path motion of {} needs a duration of 0 or more, got {}", target.name, def.duration);
    return {};
  }
  return PathMotion(keep(std::make_shared<detail::PathMotionState>(target, std::move(def))));
}

// Only flags the tweens, so a callback can call this during a step without shifting the loop's
// indices. onComplete isn't fired.
int TweenSystem::killTweensOf(const Object& target) {
  int killed = 0;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->finished() && t->targets(target)) {
        t->finish();
        ++killed;
      }
  return killed;
}

std::size_t TweenSystem::count() const {
  auto live = [](const auto& t) { return !t->finished(); };
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                                  std::count_if(added_.begin(), added_.end(), live));
}

void TweenSystem::step(float delta) {
  const float unscaledDelta = time_.unscaledDelta();
  stepping_ = true;
  // Index loop: callbacks may start tweens (they wait in added_) but never shrink this.
  for (std::size_t i = 0; i < tweens_.size(); ++i) tweens_[i]->advance(delta, unscaledDelta);
  stepping_ = false;
  std::erase_if(tweens_, [](const auto& t) { return t->finished(); });
  // A tween both made and killed within the same step is dropped here without ever being advanced.
  for (auto& t : added_)
    if (!t->finished()) tweens_.push_back(std::move(t));
  added_.clear();
}

}  // namespace hd
