#pragma once
// A world with the shipped game scene loaded and its first frame stepped (the level
// built, the car on its path), the player already at `level`: where the game's own
// benchmarks start.
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/GameWorld.h"
#include "game/core/GameManager.h"

namespace hd::bench {

inline std::unique_ptr<World> gameSceneWorld(int level) {
  Log::setQuiet(true);
  GameWorldOptions options;
  options.contentDir = HOLDRIVE_CONTENT_DIR;
  options.seed = 7;
  auto world = makeGameWorld(std::move(options));
  GameManager::of(*world).isLevelUpgraded100 = true;
  GameManager::of(*world).playerLevel = level;
  std::string error;
  if (!world->loadSceneNow("game", &error)) return nullptr;
  world->step();
  return world;
}

}  // namespace hd::bench
