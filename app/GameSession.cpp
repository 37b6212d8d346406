/*
 * Assembles one playable run in a fixed order: store values, world, starting level, services, the
 * caller's hook, web playback or recording, and last the first scene. Loading comes last so that
 * its objects find the rest in place.
 */
#include "app/GameSession.h"

#include <chrono>

#include "app/SdkChoice.h"
#include "engine/web/WebSystem.h"
#include "game/GameWorld.h"
#include "game/core/GameManager.h"

namespace hd {

std::unique_ptr<GameSession> GameSession::start(const RunOptions& options, std::unique_ptr<Store> store,
                                                std::string& error, const std::function<void(World&)>& beforeFirstScene,
                                                std::filesystem::path analyticsFile) {
  // Written while `store` is still held here; it moves into the world's options below.
  for (const auto& [key, value] : options.storeInts) store->setInt(key, value);

  GameWorldOptions world;
  world.contentDir = options.contentDir;
  world.store = std::move(store);
  // Without a given seed, clock ticks are used, so runs differ.
  world.seed = options.seed ? *options.seed
                            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  world.fixedDelta = options.dt;
  world.analyticsFile = std::move(analyticsFile);

  auto session = std::unique_ptr<GameSession>(new GameSession());
  session->world_ = makeGameWorld(std::move(world));
  if (options.level) GameManager::of(*session->world_).playerLevel = *options.level;
  chooseSdks(*session->world_);
  // Runs after chooseSdks, so what the hook sets is not overwritten by it.
  if (beforeFirstScene) beforeFirstScene(*session->world_);
  // Before the first scene, whose objects may start requests as they are made.
  if (options.webAnswers) WebSystem::of(*session->world_).playBack(*options.webAnswers);
  if (options.webLog)
    WebSystem::of(*session->world_).recordAnswers([log = options.webLog](const WebAnswer& a) { log->push_back(a); });
  if (!session->world_->loadSceneNow(options.scene, &error)) return nullptr;
  return session;
}

}  // namespace hd
