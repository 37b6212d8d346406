// What one attempt costs on the shipped levels: the game's step over a whole attempt
// driven by the autoplay player (the player's decision is not timed), and a retry with
// the new attempt's first frame, for a few levels and as the worst over all of them.
// Times are the thread's processor time, which other work on a shared machine disturbs
// far less than the wall clock does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "app/autoplay/AutoPlayer.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"

namespace hd {
namespace {

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::unique_ptr<GameSession> levelSession(int level) {
  Log::setQuiet(true);
  RunOptions o;
  o.headless = true;
  o.contentDir = HOLDRIVE_CONTENT_DIR;
  o.dataDir = std::filesystem::temp_directory_path() / ("holdrive-attemptbench-" + std::to_string(level));
  std::filesystem::remove_all(o.dataDir);
  o.seed = 11;
  o.level = level;
  std::string error;
  auto session = GameSession::start(o, error);
  if (session) session->world().step();
  return session;
}

bool attemptOver(World& world) { return GameManager::of(world).isGameComplete || GameManager::of(world).isGameOver; }

// Mean step time over one whole attempt, play pressed, the autoplay player holding.
void BM_AttemptStep(benchmark::State& state) {
  const int level = static_cast<int>(state.range(0));
  double frames = 0;
  for (auto _ : state) {
    auto session = levelSession(level);
    if (!session || !MainMenuScript::instance(session->world())) {
      state.SkipWithError("no game scene");
      return;
    }
    World& world = session->world();
    MainMenuScript::instance(world)->btnPlay();
    AutoPlayer player;
    double spent = 0;
    for (int f = 0; f < 30000 && !attemptOver(world); ++f) {
      world.pointer().setHeld(player.decide(world, world.fixedDelta()));
      const double start = threadSeconds();
      world.step();
      spent += threadSeconds() - start;
      ++frames;
    }
    state.SetIterationTime(spent);
  }
  state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["step"] = benchmark::Counter(frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AttemptStep)->Arg(1)->Arg(24)->Arg(60)->UseManualTime()->Unit(benchmark::kMillisecond);

// One retry: the reload at the end of the frame that asks for it, and the new
// attempt's first frame.
double retrySeconds(World& world) {
  MainMenuScript::instance(world)->onRetry();
  const double start = threadSeconds();
  world.step();
  world.step();
  return threadSeconds() - start;
}

void BM_Retry(benchmark::State& state) {
  auto session = levelSession(static_cast<int>(state.range(0)));
  if (!session || !MainMenuScript::instance(session->world())) {
    state.SkipWithError("no game scene");
    return;
  }
  for (auto _ : state) state.SetIterationTime(retrySeconds(session->world()));
}
BENCHMARK(BM_Retry)->Arg(3)->Arg(8)->Arg(24)->Arg(60)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The slowest shipped level's retry, each level's figure the median of its repeats.
void BM_RetryWorstLevel(benchmark::State& state) {
  auto probe = levelSession(1);
  const int levels = probe ? static_cast<int>(MainMenuScript::instance(probe->world())->Levels.size()) : 0;
  probe.reset();
  double worst = 0;
  int worstLevel = 0;
  for (auto _ : state) {
    for (int level = 1; level <= levels; ++level) {
      auto session = levelSession(level);
      if (!session) continue;
      std::vector<double> times;
      for (int i = 0; i < 15; ++i) times.push_back(retrySeconds(session->world()));
      std::nth_element(times.begin(), times.begin() + 7, times.end());
      if (times[7] > worst) {
        worst = times[7];
        worstLevel = level;
      }
    }
    state.SetIterationTime(worst);
  }
  state.counters["level"] = worstLevel;
}
BENCHMARK(BM_RetryWorstLevel)->UseManualTime()->Iterations(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace hd
