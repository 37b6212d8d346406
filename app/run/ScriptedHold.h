#pragma once
// The command line's script (--hold FROM-TO): the pointer is held on frames FROM to
// TO, both included, and let go on every other frame; --click PATH@FRAME clicks the
// button at PATH after FRAME (a missing or hidden button is logged and skipped).
#include <string>
#include <utility>
#include <vector>

#include "app/run/Runner.h"

namespace hd {

class ScriptedHold : public InputSource {
 public:
  // `to` < `from` holds nothing.
  ScriptedHold(int from, int to, std::vector<std::pair<std::string, int>> clicks = {})
      : from_(from), to_(to), clicks_(std::move(clicks)) {}
  bool beforeStep(const FrameContext& ctx) override;
  void afterStep(const FrameContext& ctx) override;

 private:
  int from_, to_;
  std::vector<std::pair<std::string, int>> clicks_;
};

}  // namespace hd
