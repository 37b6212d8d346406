// The autoplay player's cost: its decision alone on the hardest shipped level (the last
// listed, with the most traffic), and a whole run over every shipped level, reported
// as wall seconds per second of game time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/GameSession.h"
#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/AutoplayRun.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"

namespace hd {
namespace {

std::unique_ptr<GameSession> startSession(const std::string& name, int level) {
  Log::setQuiet(true);
  RunOptions o;
  o.headless = true;
  o.contentDir = HOLDRIVE_CONTENT_DIR;
  o.dataDir = std::filesystem::temp_directory_path() / ("holdrive-bench-" + name);
  std::filesystem::remove_all(o.dataDir);
  o.seed = 11;
  if (level > 0) o.level = level;
  std::string error;
  auto session = GameSession::start(o, error);
  if (session) session->world().step();
  return session;
}

int shippedLevelCount() {
  auto session = startSession("count", 0);
  const MainMenuScript* flow = session ? MainMenuScript::instance(session->world()).get() : nullptr;
  return flow ? static_cast<int>(flow->Levels.size()) : 0;
}

// The decision per frame while the level is being driven: the player looks and decides,
// and the world steps outside the timed part.
void BM_AutoplayDecisionHardestLevel(benchmark::State& state) {
  const int level = shippedLevelCount();
  auto session = startSession("decision", level);
  if (!session || !MainMenuScript::instance(session->world())) {
    state.SkipWithError("no game scene");
    return;
  }
  MainMenuScript::instance(session->world())->btnPlay();
  AutoPlayer player;
  const float dt = session->world().fixedDelta();
  for (auto _ : state) {
    // The session is replaced after each outcome, so its world is looked up each time.
    World& world = session->world();
    const bool hold = player.decide(world, dt);
    benchmark::DoNotOptimize(hold);
    state.PauseTiming();
    world.pointer().setHeld(hold);
    world.step();
    if (GameManager::of(world).isGameComplete || GameManager::of(world).isGameOver) {
      session.reset();
      session = startSession("decision", level);
      MainMenuScript::instance(session->world())->btnPlay();
      player.reset();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_AutoplayDecisionHardestLevel)->Unit(benchmark::kMicrosecond);

// Every shipped level in a row, the player deciding and the game stepping.
void BM_AutoplayWholeRun(benchmark::State& state) {
  const int levels = shippedLevelCount();
  double game = 0, wall = 0;
  for (auto _ : state) {
    auto session = startSession("run", 1);
    const auto start = std::chrono::steady_clock::now();
    const auto result = playAutomatically(session->world(), levels, nullptr, 120);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    game += result.frames * static_cast<double>(session->world().fixedDelta());
  }
  state.counters["wall_s_per_game_s"] = game > 0 ? wall / game : 0;
  state.counters["levels"] = levels;
}
BENCHMARK(BM_AutoplayWholeRun)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
}  // namespace hd
