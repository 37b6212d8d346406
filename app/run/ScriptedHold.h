#pragma once
// The command line's script (--hold FROM-TO): the pointer is held on frames FROM to
// TO, both included, and let go on every other frame.
#include "app/run/Runner.h"

namespace hd {

class ScriptedHold : public InputSource {
 public:
  // `to` < `from` holds nothing.
  ScriptedHold(int from, int to) : from_(from), to_(to) {}
  bool beforeStep(const FrameContext& ctx) override;

 private:
  int from_, to_;
};

}  // namespace hd
