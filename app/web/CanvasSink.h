#pragma once
// The browser's canvas as the runner's sink. The browser calls the page once per
// display frame; the game keeps its own frame rate (it asks for 300 a second, and its
// throttle ramp and shake count frames), so each display frame steps the world as many
// times as that rate owes since the last one (at most 10) and draws only the last.
#include "app/run/Runner.h"

namespace hd::front {
class Desktop;
}

namespace hd {

class CanvasSink : public FrameSink {
 public:
  explicit CanvasSink(front::Desktop& desktop) : desktop_(desktop) {}

  // Steps owed for a display frame `seconds` after the last one (0 when none is due
  // yet); the world steps 1 / the app's target rate each, or the whole time in one step when the
  // game asks for no rate.
  int stepsFor(double seconds);
  // Whether the coming step is the display frame's last, the one that draws.
  void setLastOfDisplayFrame(bool last) { last_ = last; }

  bool beforeStep(const FrameContext& ctx) override;
  [[nodiscard]] float delta(const World& world) const override { return delta_; }
  void afterStep(const FrameContext& ctx) override;
  [[nodiscard]] bool done() const override;

 private:
  front::Desktop& desktop_;
  double owed_ = 0;
  float delta_ = 1.0f / 60.0f;
  bool last_ = true;
};

}  // namespace hd
