/*
 * Feeds a Recording to the Runner as its input, holds before each step and presses after it, and
 * reports whether every press found its button.
 */
#include "app/replay/ReplayRun.h"

#include "engine/scene/World.h"

namespace hd {

bool ReplaySource::beforeStep(const FrameContext& ctx) {
  // Frames count from 1, so exactly recording_.frames of them are stepped.
  if (ctx.frame > recording_.frames) return false;
  ctx.world.pointer().setHeld(recording_.heldAt(ctx.frame));
  return true;
}

void ReplaySource::afterStep(const FrameContext& ctx) {
  // next_ only moves forward, which works because presses are sorted by frame.
  for (; next_ < recording_.presses.size() && recording_.presses[next_].first == ctx.frame; ++next_) {
    const std::string& op = recording_.presses[next_].second;
    if (!ctx.press(op.c_str())) {
      result_.error = "the replay went another way: no \"" + op + "\" button at frame " + std::to_string(ctx.frame);
      // Taken now, so result() returns the state at the failed press.
      result_.end = EndState::of(ctx.world);
      return;
    }
  }
}

ReplayResult ReplaySource::result(World& world) const {
  if (!result_.error.empty()) return result_;
  ReplayResult r;
  r.ok = true;
  r.end = EndState::of(world);
  return r;
}

ReplayResult replay(World& world, const Recording& recording) {
  ReplaySource source(recording);
  FrameSink nowhere;
  Runner runner(world, source, nowhere);
  runner.run();
  return source.result(world);
}

}  // namespace hd
