#pragma once

namespace hd {
// Registers every component type of the game, with the field and operation names that
// the scene data uses.
void registerGameComponents();
}  // namespace hd
