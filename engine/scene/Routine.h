#pragma once
// Frame-stepped routines as C++20 coroutines. A routine runs at once up to its first
// wait, then the world resumes it once its wait is over, one step per frame:
//
//   Routine RemoveAudioSource(Ref<AudioSource> s, float t) {
//     co_await waitSeconds(t);
//     if (s) world().destroy(*s);
//   }
//   startRoutine(RemoveAudioSource(source, clip->length));
#include <functional>
#include <utility>

#include "engine/core/Coroutine.h"

namespace hd {

class Routine {
 public:
  enum class Wait { None, GameSeconds, RealSeconds, NextFrame, Until };

  struct promise_type {
    Wait wait = Wait::None;
    double remaining = 0;
    std::function<bool()> until;

    Routine get_return_object() { return Routine{co::coroutine_handle<promise_type>::from_promise(*this)}; }
    co::suspend_never initial_suspend() noexcept { return {}; }
    co::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  [[nodiscard]] Handle release() { return std::exchange(handle_, {}); }
  [[nodiscard]] bool done() const { return !handle_ || handle_.done(); }

 private:
  Handle handle_;
};

struct RoutineWait {
  Routine::Wait kind;
  double seconds = 0;
  std::function<bool()> until;

  [[nodiscard]] bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    h.promise().wait = kind;
    h.promise().remaining = seconds;
    h.promise().until = std::move(until);
  }
  void await_resume() const noexcept {}
};

// Waits `seconds` of game time: stands still while the time scale is 0.
inline RoutineWait waitSeconds(double seconds) { return {Routine::Wait::GameSeconds, seconds, {}}; }
// Waits `seconds` of real time, whatever the time scale.
inline RoutineWait waitRealSeconds(double seconds) { return {Routine::Wait::RealSeconds, seconds, {}}; }
// Resumes in the next frame.
inline RoutineWait nextFrame() { return {Routine::Wait::NextFrame, 0, {}}; }
// Resumes in the first frame at which `condition` holds (checked once a frame).
inline RoutineWait waitUntil(std::function<bool()> condition) {
  return {Routine::Wait::Until, 0, std::move(condition)};
}

}  // namespace hd
