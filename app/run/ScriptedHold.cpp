#include "app/run/ScriptedHold.h"

#include "engine/scene/World.h"

namespace hd {

bool ScriptedHold::beforeStep(const FrameContext& ctx) {
  ctx.world.pointer().setHeld(ctx.frame >= from_ && ctx.frame <= to_);
  return true;
}

}  // namespace hd
