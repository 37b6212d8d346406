#pragma once
// Frames that go nowhere: the headless run, which says where the car ended up.
#include "app/run/Runner.h"

namespace hd {

class HeadlessSink : public FrameSink {
 public:
  void afterStep(const FrameContext& ctx) override { frames_ = ctx.frame; }
  // Logs the car's place, the coins and the level after the last frame.
  int finish(World& world) override;

 private:
  int frames_ = 0;
};

}  // namespace hd
