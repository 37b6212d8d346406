#include "app/replay/ReplayRun.h"

#include "app/HeadlessRun.h"
#include "engine/scene/World.h"

namespace hd {

ReplayResult replay(World& world, const Recording& recording) {
  ReplayResult result;
  std::size_t next = 0;
  for (int frame = 1; frame <= recording.frames; ++frame) {
    world.pointer().setHeld(recording.heldAt(frame));
    world.step();
    for (; next < recording.presses.size() && recording.presses[next].first == frame; ++next) {
      const std::string& op = recording.presses[next].second;
      if (!pressButtonFor(world, op.c_str())) {
        result.error = "the replay went another way: no \"" + op + "\" button at frame " + std::to_string(frame);
        result.end = EndState::of(world);
        return result;
      }
    }
  }
  result.ok = true;
  result.end = EndState::of(world);
  return result;
}

}  // namespace hd
