#include "game/core/OutcomePanels.h"

#include "engine/anim/AnimationController.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Tags.h"

namespace hd {

namespace {

bool shown(const Entity& panel) {
  const auto* group = panel.get<CanvasGroup>();
  if (!group || group->alpha > 0) return true;
  // At alpha 0 the panel may be in its opening delay (the crashed panel waits a beat)
  // or on the first frame of its fade-in: the player is about to see it, so it counts.
  const auto* animator = panel.get<AnimationController>();
  if (!animator) return false;
  for (const AnimState& state : animator->states)
    if (state.name == animator->currentState()) return state.fades && state.alpha.y > 0;
  return false;
}

bool upIn(const Entity& e) {
  if (!e.activeInHierarchy() || e.isBeingDestroyed()) return false;
  if (e.tag == tags::OutcomePanel && shown(e)) return true;
  for (const auto& child : e.children())
    if (upIn(*child)) return true;
  return false;
}

}  // namespace

bool outcomePanelUp(World& world) {
  for (const auto& root : world.roots())
    if (upIn(*root)) return true;
  return false;
}

}  // namespace hd
