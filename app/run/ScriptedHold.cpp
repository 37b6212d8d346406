/*
 * Plays fixed holds and clicks from the command line.
 */
#include "app/run/ScriptedHold.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"

namespace hd {

bool ScriptedHold::beforeStep(const FrameContext& ctx) {
  // Set on every frame, so the pointer is let go after `to_`.
  ctx.world.pointer().setHeld(ctx.frame >= from_ && ctx.frame <= to_);
  return true;
}

void ScriptedHold::afterStep(const FrameContext& ctx) {
  for (const auto& [path, frame] : clicks_) {
    if (frame != ctx.frame) continue;
    Entity* e = ctx.world.find(path);
    // An entity that is inactive, itself or through a parent, counts as having no button.
    Button* b = e && e->activeInHierarchy() ? e->get<Button>() : nullptr;
    if (b && b->interactable)
      b->click();
    else
      Log::warningf("--click: no button to click at '{}' after frame {}", path, frame);
  }
}

}  // namespace hd
