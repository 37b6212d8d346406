#pragma once
// Writes each frame's pointer and every press of a run into a recording (--record).
#include "app/replay/Recording.h"
#include "app/run/Runner.h"

namespace hd {

class Recorder : public FrameObserver {
 public:
  // Records into `into`; with none it records nothing.
  explicit Recorder(Recording* into) : into_(into) {}
  void onHold(int frame, bool held) override {
    if (into_) into_->recordHold(frame, held);
  }
  void onPress(int frame, const std::string& operation) override {
    if (into_) into_->recordPress(frame, operation);
  }

 private:
  Recording* into_;
};

}  // namespace hd
