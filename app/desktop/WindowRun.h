#pragma once
// A person at the window, and the window the frames are shown in.
#include <chrono>

#include "app/run/Runner.h"

namespace hd::front {
class Desktop;
}

namespace hd {

// The mouse, fingers, Space and Escape of whoever sits at the window; the run ends when
// they close it (or the game quits).
class PersonAtWindow : public InputSource {
 public:
  explicit PersonAtWindow(front::Desktop& desktop) : desktop_(desktop) {}
  bool beforeStep(const FrameContext& ctx) override;

 private:
  front::Desktop& desktop_;
};

// Shows each frame in the window. Paced, it steps the real time between frames (capped,
// so a stall is not one huge step) and keeps to the game's frame rate and vertical
// sync, as the player's settings may cap or override them; unpaced (a run of --frames
// frames) every frame is 1/60 s and follows the last at once.
class WindowSink : public FrameSink {
 public:
  WindowSink(front::Desktop& desktop, bool paced) : desktop_(desktop), paced_(paced) {}
  bool beforeStep(const FrameContext& ctx) override;
  [[nodiscard]] float delta(const World& world) const override;
  void afterStep(const FrameContext& ctx) override;
  [[nodiscard]] bool done() const override;

 private:
  using Clock = std::chrono::steady_clock;
  front::Desktop& desktop_;
  bool paced_;
  Clock::time_point start_{}, last_{};
  float delta_ = 1.0f / 60.0f;
};

}  // namespace hd
