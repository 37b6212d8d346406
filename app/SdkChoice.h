#pragma once
// The one place the game's SDKs are chosen: each gets its implementation here, when the
// game's world is built, before anything asks for it.
namespace hd {

class World;

void chooseSdks(World& world);

}  // namespace hd
