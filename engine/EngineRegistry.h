#pragma once

namespace hd {
// Registers the engine's own component types with the operation table.
void registerEngineComponents();
}  // namespace hd
