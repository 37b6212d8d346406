/*
 * Paces the window by the real clock: beforeStep measures the gap since the last frame, delta
 * hands it on as the step, and afterStep presents and sleeps out what is left.
 */
#include "app/desktop/WindowRun.h"

#include <algorithm>
#include <thread>

#include "engine/app/App.h"
#include "engine/front/Desktop.h"
#include "engine/scene/World.h"

namespace hd {

bool PersonAtWindow::beforeStep(const FrameContext&) { return desktop_.pollInput(); }

bool WindowSink::beforeStep(const FrameContext& ctx) {
  if (!paced_) return true;
  start_ = Clock::now();
  if (ctx.frame == 1) last_ = start_;
  desktop_.window().setSwapInterval(desktop_.swapInterval());
  const float dt = std::clamp(std::chrono::duration<float>(start_ - last_).count(), 0.0f, 0.1f);
  // The first frame measures no gap and takes 1/60 s instead.
  delta_ = dt > 0 ? dt : 1.0f / 60.0f;
  last_ = start_;
  return true;
}

float WindowSink::delta(const World&) const { return paced_ ? delta_ : 1.0f / 60.0f; }

void WindowSink::afterStep(const FrameContext&) {
  desktop_.present();
  if (!paced_) return;
  // Timed from the frame's start, so at 50 frames a second 12 ms of work leaves 8 ms of sleep.
  if (const int fps = desktop_.targetFps(); fps > 0)
    std::this_thread::sleep_until(
        start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
}

bool WindowSink::done() const { return desktop_.closed() || desktop_.world().app().quitRequested(); }

}  // namespace hd
