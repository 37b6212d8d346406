// The frame loop's own cost: empty frames with idle components, spawning a template,
// and loading a scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"

using namespace hd;

namespace {

// The update body does no work beyond keeping `this` visible to the optimiser, so what gets timed
// is the frame loop reaching each component.
class Idle : public Component {
 protected:
  void onUpdate() override { benchmark::DoNotOptimize(this); }
};

// The name must match the "type" that benchContent() writes into its JSON, so this runs before a
// template or scene is loaded.
void registerIdle() { Registry::global().add<Idle>("Idle"); }

// Builds the folder on the first call only, because the static is initialised once; later calls
// return the same path. The process id in the name keeps two runs at the same time apart.
std::filesystem::path benchContent() {
  static std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("holdrive-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(d / "scenes");
    std::filesystem::create_directories(d / "templates");
    Json children = Json::array();
    for (int i = 0; i < 49; ++i)
      children.push_back({{"name", "Part" + std::to_string(i)},
                          {"position", {i, 0, 0}},
                          {"components", Json::array({{{"type", "Idle"}}})}});
    // The root is the fiftieth entity beside its 49 children, and each of the fifty carries one
    // Idle.
    Json fifty = {{"name", "Fifty"}, {"components", Json::array({{{"type", "Idle"}}})}, {"children", children}};
    std::ofstream(d / "templates" / "Fifty.json") << fifty.dump();
    Json objects = Json::array();
    for (int i = 0; i < 500; ++i)
      objects.push_back({{"name", "E" + std::to_string(i)},
                         {"position", {i, 0, i}},
                         {"components", Json::array({{{"type", "Idle"}}})}});
    std::ofstream(d / "scenes" / "big.json") << Json({{"objects", objects}}).dump();
    std::ofstream(d / "scenes" / "empty.json") << R"({"objects": []})";
    return d;
  }();
  return dir;
}

void BM_EmptyFrame(benchmark::State& state) {
  registerIdle();
  Log::setQuiet(true);
  World world(WorldConfig{benchContent(), nullptr});
  Entity& holder = world.createEntity("Holder");
  for (int i = 0; i < state.range(0); ++i) holder.add<Idle>();
  // One untimed step first, so work done only on a component's first frame stays out of the
  // figure.
  world.step();
  for (auto _ : state) world.step();
  state.counters["components"] = static_cast<double>(state.range(0));
  // Frame time divided by component count, so it includes the frame's fixed cost: 10000 components
  // in a 50 us frame give 5 ns each. With none, the inverted rate would divide by zero.
  if (state.range(0) > 0)
    state.counters["per_component"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmptyFrame)->Arg(0)->Arg(100)->Arg(10000);

void BM_SpawnFiftyEntityTemplate(benchmark::State& state) {
  registerIdle();
  World world(WorldConfig{benchContent(), nullptr});
  // Fetched before the loop, so reading and parsing the template's file isn't timed.
  Template* t = world.assets().get<Template>("Fifty");
  if (!t) {
    state.SkipWithError(world.assets().lastError().c_str());
    return;
  }
  for (auto _ : state) {
    Entity* e = world.spawn(*t, nullptr, {}, Quat::identity());
    // Removing the copy off the clock keeps the world the same size for each spawn.
    state.PauseTiming();
    world.destroy(*e);
    world.step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SpawnFiftyEntityTemplate);

void BM_LoadFiveHundredEntityScene(benchmark::State& state) {
  registerIdle();
  World world(WorldConfig{benchContent(), nullptr});
  std::string error;
  // This untimed load reports a failure before the loop and leaves a copy in place, so the first
  // timed load also replaces 500 entities.
  if (!world.loadSceneNow("big", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    world.loadSceneNow("big", &error);  // tears the previous copy down, then copies
  }
}
BENCHMARK(BM_LoadFiveHundredEntityScene)->Unit(benchmark::kMicrosecond);

}  // namespace
