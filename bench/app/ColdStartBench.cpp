// A cold start of the game scene: a fresh world (its own asset store, nothing read
// yet), the scene loaded and the first frame stepped, in which the level is built and
// the car set on its path. What a player waits for between launch and the home screen,
// less the process start and the shared libraries.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/GameWorld.h"
#include "game/core/GameManager.h"

using namespace hd;

namespace {

void BM_ColdGameSceneLoad(benchmark::State& state) {
  Log::setQuiet(true);
  for (auto _ : state) {
    GameWorldOptions options;
    options.contentDir = HOLDRIVE_CONTENT_DIR;
    options.seed = 7;
    auto world = makeGameWorld(std::move(options));
    GameManager::of(*world).isLevelUpgraded100 = true;
    GameManager::of(*world).playerLevel = static_cast<int>(state.range(0));
    std::string error;
    if (!world->loadSceneNow("game", &error)) {
      state.SkipWithError("the game scene did not load");
      return;
    }
    world->step();
    benchmark::DoNotOptimize(world.get());
  }
}
// Level 1 is what a new player starts on; 45 is the largest shipped level file.
BENCHMARK(BM_ColdGameSceneLoad)->Arg(1)->Arg(45)->Unit(benchmark::kMillisecond);

}  // namespace
