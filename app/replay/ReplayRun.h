#pragma once
// Plays a recording back: the same pointer and the same presses on the same frames.
#include <cstddef>
#include <string>

#include "app/replay/Recording.h"
#include "app/run/Runner.h"

namespace hd {

class World;

struct ReplayResult {
  bool ok = false;
  std::string error;  // set when a recorded press found no button
  EndState end;
};

// A recording as the runner's input source. The run ends after the recorded frames, or
// at the first press that finds no button (the run went another way).
class ReplaySource : public InputSource {
 public:
  explicit ReplaySource(const Recording& recording) : recording_(recording) {}
  bool beforeStep(const FrameContext& ctx) override;
  void afterStep(const FrameContext& ctx) override;
  [[nodiscard]] bool done() const override { return !result_.error.empty(); }
  // The outcome once the run is over.
  [[nodiscard]] ReplayResult result(World& world) const;

 private:
  const Recording& recording_;
  std::size_t next_ = 0;
  ReplayResult result_;
};

ReplayResult replay(World& world, const Recording& recording);

}  // namespace hd
