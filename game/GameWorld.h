#pragma once
// The one way a run of the game begins: the game's components registered and a world over the given store with its
// settings read from the content folder and its random source seeded. The app and the test fixture both start here.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/scene/World.h"
#include "engine/store/Store.h"

namespace hd {

struct GameWorldOptions {
  std::filesystem::path contentDir;
  std::unique_ptr<Store> store;  // a memory store when empty
  std::uint64_t seed = 0;
  float fixedDelta = 1.0f / 300.0f;
  // Analytics events are appended here as JSON lines; when empty the recorder already
  // in place (a test's capture) keeps them.
  std::filesystem::path analyticsFile;
};

// A ready world with no scene loaded yet.
std::unique_ptr<World> makeGameWorld(GameWorldOptions options);

}  // namespace hd
