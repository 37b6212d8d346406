// The per-frame cost of path motions: one tween step with N cars driving endless
// curved paths, each facing along its path with a look-ahead, as traffic does.
// The goal is under 1 us per car per frame; read it from the "per_car" counter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenSystem.h"

namespace {

std::vector<hd::Vec3> road(int points, float offset) {
  std::vector<hd::Vec3> out;
  for (int i = 0; i < points; ++i) {
    const float z = static_cast<float>(i) * 12.0f;
    out.push_back({offset + 6.0f * std::sin(static_cast<float>(i) * 0.9f), 0.5f * std::sin(z * 0.05f), z});
  }
  return out;
}

void PathMotionStep(benchmark::State& state) {
  hd::Log::setQuiet(true);
  const int cars = static_cast<int>(state.range(0));
  hd::World world(hd::WorldConfig{});
  hd::TweenSystem& tweens = hd::TweenSystem::of(world);
  for (int i = 0; i < cars; ++i) {
    hd::Entity& car = world.createEntity("Car");
    hd::PathMotionDef def;
    def.points = road(40, static_cast<float>(i % 50) * 3.0f);
    def.speed = 20.0f + static_cast<float>(i % 7);
    def.lookAhead = 0.01f;
    def.loops = -1;
    def.loopType = hd::TweenLoop::Yoyo;
    def.onWaypoint = [](int) {};
    tweens.moveAlongPath(car, def);
  }
  for (auto _ : state) tweens.step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * cars);
  state.counters["per_car"] = benchmark::Counter(static_cast<double>(state.iterations()) * cars,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  hd::Log::setQuiet(false);
}
BENCHMARK(PathMotionStep)->Arg(1)->Arg(1000);

}  // namespace
