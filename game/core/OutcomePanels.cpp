#include "game/core/OutcomePanels.h"

#include "engine/anim/AnimationController.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Tags.h"

namespace hd {

namespace {

void collect(Entity& e, std::vector<Ref<Entity>>& out) {
  if (e.isBeingDestroyed()) return;
  if (e.tag == tags::OutcomePanel) out.emplace_back(&e);
  for (const auto& child : e.children()) collect(*child, out);
}

}  // namespace

std::vector<Ref<Entity>> findOutcomePanels(const World& world) {
  std::vector<Ref<Entity>> out;
  for (const auto& root : world.roots()) collect(*root, out);
  return out;
}

bool outcomePanelShown(const Entity& panel) {
  if (!panel.activeInHierarchy() || panel.isBeingDestroyed()) return false;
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

}  // namespace hd
