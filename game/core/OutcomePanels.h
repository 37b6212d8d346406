#pragma once
// Whether the player is looking at an outcome panel: an entity tagged
// tags::OutcomePanel that is active and is shown, or about to be. A panel with a canvas
// group counts from the moment its animator plays a state that fades it in, through its
// opening delay, until it has faded out again; one without a group counts while active.
namespace hd {

class World;

[[nodiscard]] bool outcomePanelUp(World& world);

}  // namespace hd
