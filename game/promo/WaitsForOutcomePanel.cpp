/*
 * The held name is the whole state: play either hands a state to the animator at once or stores it
 * and switches updates on, and the first update with no panel up releases it.
 */
#include "game/promo/WaitsForOutcomePanel.h"

#include "engine/anim/AnimationController.h"
#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/core/OutcomePanels.h"

namespace hd {

void WaitsForOutcomePanel::onCreate() { setEnabled(holding()); }

void WaitsForOutcomePanel::play(std::string_view state) {
  if (!panelUp()) {
    // A state that can play now replaces one still held, which would otherwise play over it on a
    // later update.
    drop();
    playNow(state);
    return;
  }
  if (!holding()) Log::infof("'{}' waits to show until no outcome panel is up", entity().path());
  held_ = state;
  setEnabled(true);
}

void WaitsForOutcomePanel::drop() {
  held_.clear();
  setEnabled(false);
}

void WaitsForOutcomePanel::onUpdate() {
  if (!holding() || panelUp()) return;
  // Taken out first, because drop clears held_ while playNow still needs the name.
  const std::string state = std::move(held_);
  drop();
  playNow(state);
}

bool WaitsForOutcomePanel::panelUp() {
  // A new load count means the cached panels may belong to a scene that is gone.
  if (panelsOfLoad_ != world().sceneLoads()) {
    panels_ = findOutcomePanels(world());
    panelsOfLoad_ = world().sceneLoads();
  }
  for (const Ref<Entity>& panel : panels_)
    if (panel && outcomePanelShown(*panel)) return true;
  return false;
}

void WaitsForOutcomePanel::playNow(std::string_view state) {
  if (auto* animator = get<AnimationController>())
    animator->play(state);
  else
    Log::errorf("'{}' has no animator to play \"{}\"", entity().path(), state);
}

}  // namespace hd
