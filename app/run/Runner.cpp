/*
 * Steps the world frame by frame between an input source and a sink, telling observers of holds
 * and presses.
 */
#include "app/run/Runner.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace hd {

bool pressButtonFor(World& world, const char* operation) {
  // Buttons that cannot be clicked are passed over, and the first match ends the search, so one
  // call clicks at most one.
  for (Button* b : world.findAll<Button>())
    for (const auto& binding : b->onClick)
      if (binding.op == operation && b->interactable) {
        b->click();
        return true;
      }
  return false;
}

bool FrameContext::press(const char* operation) const {
  if (!pressButtonFor(world, operation)) return false;
  for (FrameObserver* o : runner.observers()) o->onPress(frame, operation);
  return true;
}

float FrameSink::delta(const World& world) const { return world.fixedDelta(); }

Runner::Runner(World& world, InputSource& source, FrameSink& sink, RunnerConfig config)
    : world_(world), source_(source), sink_(sink), config_(config) {}

bool Runner::frame() {
  if (over_) return false;
  const FrameContext ctx{world_, *this, frame_ + 1};
  // The sink is asked first; if it refuses, the source is not. Either way the frame is not
  // counted.
  if (!sink_.beforeStep(ctx) || !source_.beforeStep(ctx)) {
    over_ = true;
    return false;
  }
  ++frame_;
  // After the source has set the pointer and before the step, so observers see what the step will
  // use.
  for (FrameObserver* o : observers_) o->onHold(frame_, world_.pointer().down());
  world_.step(sink_.delta(world_));
  source_.afterStep(ctx);
  if (frame_ == 1 && config_.pressPlay && !ctx.press("btnPlay")) Log::warning("no play button to press");
  sink_.afterStep(ctx);
  over_ = source_.done() || sink_.done() || (config_.maxFrames > 0 && frame_ >= config_.maxFrames);
  return !over_;
}

int Runner::run() {
  while (frame()) {
  }
  return sink_.finish(world_);
}

}  // namespace hd
