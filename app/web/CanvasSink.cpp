/*
 * Paces game steps to a browser's display frames and presents each stepped frame.
 */
#include "app/web/CanvasSink.h"

#include <algorithm>

#include "engine/app/App.h"
#include "engine/front/Desktop.h"
#include "engine/scene/World.h"

namespace hd {

namespace {
constexpr int kMostStepsPerDisplayFrame = 10;
}

int CanvasSink::stepsFor(double seconds) {
  seconds = std::clamp(seconds, 0.0, 0.1);  // a stall (a tab in the background) is not one huge catch-up
  const int fps = desktop_.world().app().targetFps();
  if (fps <= 0) {
    // With no target rate, one step covers the whole display frame, or 1/60 s if no time passed.
    delta_ = static_cast<float>(seconds > 0 ? seconds : 1.0 / 60.0);
    return 1;
  }
  delta_ = 1.0f / static_cast<float>(fps);
  // Carries fractions over: 0.02 s at 60 fps owes 1.2, so one step runs and 0.2 stays. Anything
  // above the cap is dropped.
  owed_ = std::min(owed_ + seconds * fps, static_cast<double>(kMostStepsPerDisplayFrame));
  const int steps = static_cast<int>(owed_);
  owed_ -= steps;
  return steps;
}

bool CanvasSink::beforeStep(const FrameContext&) {
  desktop_.setDrawing(last_);
  return true;
}

void CanvasSink::afterStep(const FrameContext&) { desktop_.present(); }

bool CanvasSink::done() const { return desktop_.closed() || desktop_.world().app().quitRequested(); }

}  // namespace hd
