#pragma once
// The outcome panels: entities tagged tags::OutcomePanel (level complete, crashed), and
// whether the player is looking at one. A panel counts while it is active and shown, or
// about to be: with a canvas group, from the moment its animator plays a state that
// fades it in, through its opening delay, until it has faded out again; without one,
// while it is active.
#include <vector>

#include "engine/core/Ref.h"

namespace hd {

class Entity;
class World;

// Every tagged entity of the world, active or not, in tree order.
[[nodiscard]] std::vector<Ref<Entity>> findOutcomePanels(const World& world);
[[nodiscard]] bool outcomePanelShown(const Entity& panel);

}  // namespace hd
