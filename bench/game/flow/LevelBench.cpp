// The cost of the game itself on the shipped content: loading the game scene (level
// build and car spawn included), one frame of a level being driven, and the reload
// that every way on from an attempt does.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/game/flow/GameSceneWorld.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/GameWorld.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"
#include "game/garage/PlayerDataManager.h"
#include "game/sound/audiomanager.h"

using namespace hd;

namespace {

// A scene load followed by the first frame, in which the level is built and the car
// set on its path.
void BM_GameSceneLoadWithLevelBuild(benchmark::State& state) {
  auto world = bench::gameSceneWorld(static_cast<int>(state.range(0)));
  if (!world) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  for (auto _ : state) {
    world->loadSceneNow("game");
    world->step();
  }
}
BENCHMARK(BM_GameSceneLoadWithLevelBuild)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// One frame of a level in play with the screen held: physics, the path motion, the
// car's contacts and the camera.
void BM_FrameOfAHandmadeLevel(benchmark::State& state) {
  auto world = bench::gameSceneWorld(3);
  if (!world) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  MainMenuScript::instance(*world)->btnPlay();
  world->pointer().setHeld(true);
  int frames = 0;
  for (auto _ : state) {
    world->step();
    // Start the attempt again before it ends, so every measured frame is a driving one.
    if (++frames == 150) {
      state.PauseTiming();
      world->loadSceneNow("game");
      world->step();
      MainMenuScript::instance(*world)->btnPlay();
      frames = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_FrameOfAHandmadeLevel)->Unit(benchmark::kMicrosecond);

// What retry, next level and skip cost: the reload requested at the end of a frame.
void BM_AttemptReload(benchmark::State& state) {
  auto world = bench::gameSceneWorld(2);
  if (!world) {
    state.SkipWithError("the game scene did not load");
    return;
  }
  for (auto _ : state) {
    MainMenuScript::instance(*world)->onRetry();
    world->step();  // the reload, at the end of this frame
    world->step();  // the new attempt's start-up
  }
}
BENCHMARK(BM_AttemptReload)->Unit(benchmark::kMicrosecond);

}  // namespace
