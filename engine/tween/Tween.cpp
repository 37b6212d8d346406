#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/tween/TweenState.h"

namespace hd {

namespace detail {

void TweenState::advance(float scaledDelta, float unscaledDelta) {
  if (finished() || paused) return;
  double dt = static_cast<double>(unscaled ? unscaledDelta : scaledDelta) * timeScale;
  if (!(dt >= 0)) dt = 0;
  if (delay > 0) {
    // What is left of the frame after the wait goes into the tween, so a delayed tween
    // ends at delay + duration to the frame's accuracy, not a frame late.
    const double wait = std::min(delay, dt);
    delay -= wait;
    dt -= wait;
    if (delay > kTimeTolerance) return;
    delay = 0;
  }
  stepBy(dt);
}

bool TweenState::targets(const Object& o) const {
  const Object* t = target_.get();
  return t && (t == &o || static_cast<const Object*>(entity_.get()) == &o);
}

void TweenState::complete() {
  finished_ = true;
  if (onComplete) {
    auto callback = std::move(onComplete);
    callback();
  }
}

}  // namespace detail

std::shared_ptr<detail::TweenState> Tween::live() const {
  auto s = state_.lock();
  return s && !s->finished() ? s : nullptr;
}

bool Tween::isAlive() const { return live() != nullptr; }

bool Tween::isPlaying() const {
  const auto s = live();
  return s && !s->paused;
}

void Tween::play() {
  if (auto s = live()) s->paused = false;
}

void Tween::pause() {
  if (auto s = live()) s->paused = true;
}

void Tween::kill() {
  if (auto s = live()) s->finish();
}

void Tween::setTimeScale(float scale) {
  auto s = live();
  if (!s) return;
  if (std::isnan(scale)) {
    Log::warning("Tween time scale NaN ignored");
    return;
  }
  // An infinite scale (a speed divided by zero upstream) would jump a looping tween
  // through endless runs in one frame; a million times is "at once" for any tween.
  s->timeScale = std::clamp(scale, 0.0f, 1e6f);
}

float Tween::timeScale() const {
  const auto s = live();
  return s ? s->timeScale : 0.0f;
}

Tween& Tween::delay(float seconds) {
  if (auto s = live()) s->delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
  return *this;
}

Tween& Tween::unscaled(bool on) {
  if (auto s = live()) s->unscaled = on;
  return *this;
}

Tween& Tween::ease(Easing easing) {
  if (auto s = live()) s->ease = std::move(easing);
  return *this;
}

Tween& Tween::onComplete(std::function<void()> callback) {
  if (auto s = live()) s->onComplete = std::move(callback);
  return *this;
}

}  // namespace hd
