/*
 * Assembles a game world in order: component types are registered first, and settings and seed are
 * in place before the caller can load a scene.
 */
#include "game/GameWorld.h"

#include "game/GameRegistry.h"
#include "sdk/analytics/Analytics.h"

namespace hd {

std::unique_ptr<World> makeGameWorld(GameWorldOptions options) {
  registerGameComponents();
  if (!options.analyticsFile.empty()) sdk::AnalyticsService::recordToFile(options.analyticsFile);
  auto world = std::make_unique<World>(WorldConfig{options.contentDir, std::move(options.store), options.fixedDelta});
  world->settings().load(options.contentDir);
  world->random().seed(options.seed);
  return world;
}

}  // namespace hd
