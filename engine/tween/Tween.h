#pragma once
// A handle to a running tween. Cheap to copy; every call on a handle whose tween has
// ended (completed, killed, or its target destroyed) does nothing, so a handle can be
// kept in a component across frames without checks. A default handle is "none".
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace hd {

namespace detail {
class TweenState;
}

class Tween {
 public:
  Tween() = default;
  explicit Tween(std::weak_ptr<detail::TweenState> state) : state_(std::move(state)) {}

  // Still running or waiting: not completed, not killed, its target alive.
  [[nodiscard]] bool isAlive() const;
  explicit operator bool() const { return isAlive(); }
  // Alive and not paused (a tween waiting out its delay counts as playing).
  [[nodiscard]] bool isPlaying() const;

  // Resumes where it stood.
  void play();
  void pause();
  // Ends it where it stands; no completion callback.
  void kill();

  // 1 runs as created, 2 twice as fast, 0 stands still (but stays playing). Negative
  // values read as 0; NaN is refused with a warning.
  void setTimeScale(float scale);
  [[nodiscard]] float timeScale() const;

  // Set these right after creating the tween, before it first moves.
  // Waits `seconds` (of the tween's own time) before starting. A value tween reads its
  // start value when the wait ends.
  Tween& delay(float seconds);
  // Runs on real time, so it moves while the game's time scale is 0.
  Tween& unscaled(bool on = true);
  Tween& ease(Easing easing);
  Tween& onComplete(std::function<void()> callback);

 protected:
  [[nodiscard]] std::shared_ptr<detail::TweenState> live() const;
  std::weak_ptr<detail::TweenState> state_;
};

}  // namespace hd
