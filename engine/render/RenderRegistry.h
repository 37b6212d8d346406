#pragma once
// The drawing model's component types, registered from registerEngineComponents().

namespace hd {

void registerRenderComponents();

}  // namespace hd
