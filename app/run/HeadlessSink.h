#pragma once
// Frames that go nowhere: the headless run, which prints each outcome as it happens
// and, at the end, where the car ended up.
#include <optional>

#include "app/run/Outcome.h"
#include "app/run/Runner.h"

namespace hd {

class HeadlessSink : public FrameSink {
 public:
  // `askedLevel`: the --level given, to say which template a level past the last plays.
  explicit HeadlessSink(std::optional<int> askedLevel = std::nullopt) : askedLevel_(askedLevel) {}
  void afterStep(const FrameContext& ctx) override;
  // Prints the car's place, the coins and the level after the last frame.
  int finish(World& world) override;

 private:
  std::optional<int> askedLevel_;
  OutcomeLines outcomes_;
  int frames_ = 0;
};

}  // namespace hd
