#pragma once
// The two offscreen runs drawn with the window's renderer: a picture of the last frame
// (--screenshot), and the frame timings of a stretch of play (--benchmark-frames).
#include <string>
#include <vector>

#include "app/run/Runner.h"

namespace hd::front {
class Desktop;
}

namespace hd {

class ScreenshotSink : public FrameSink {
 public:
  ScreenshotSink(front::Desktop& desktop, int frames, std::string file)
      : desktop_(desktop), frames_(frames), file_(std::move(file)) {}
  // Only the kept frame is drawn; the model moves the same either way.
  bool beforeStep(const FrameContext& ctx) override;
  void afterStep(const FrameContext& ctx) override { last_ = ctx.frame; }
  int finish(World& world) override;

 private:
  front::Desktop& desktop_;
  int frames_;
  std::string file_;
  int last_ = 0;
};

class BenchmarkSink : public FrameSink {
 public:
  // With `endAfterOutcome`, the run ends a second of game time after the level's
  // outcome, so every frame timed is a frame of real play.
  BenchmarkSink(front::Desktop& desktop, int frames, int width, int height, bool endAfterOutcome, const char* driver);
  bool beforeStep(const FrameContext& ctx) override;
  void afterStep(const FrameContext& ctx) override;
  [[nodiscard]] bool done() const override { return done_; }
  // Prints frames per second, the frame time percentiles and the draw work per frame.
  int finish(World& world) override;

 private:
  front::Desktop& desktop_;
  int width_, height_;
  bool endAfterOutcome_;
  const char* driver_;
  double startMs_ = 0;
  std::vector<double> ms_;
  long drawCalls_ = 0, instances_ = 0, triangles_ = 0;
  int framesAfterOutcome_ = -1;
  bool done_ = false;
};

}  // namespace hd
