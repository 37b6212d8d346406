// Frame cost of lane traffic as the number of cars grows: lanes of ten pooled cars
// (eight driving, two idle) that recycle at the lane ends, as the levels carry them.
// Reported per car, so linear growth reads as a flat per-car figure. Two versions: the
// full frame with every car's body in the physics, and the lanes' own work with cars
// that have no body (what the game code adds on top of the physics).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/World.h"
#include "game/GameRegistry.h"

using namespace hd;

namespace {

constexpr int kCarsPerLane = 10;

Json vec(float x, float y, float z) { return Json::array({x, y, z}); }

const std::filesystem::path& benchContent() {
  static const auto dir = std::filesystem::temp_directory_path() / ("holdrive-lanebench-" + std::to_string(getpid()));
  return dir;
}

// A scene of `cars` cars in lanes of ten, stacked along z.
std::string writeScene(int cars, bool physics) {
  const auto& dir = benchContent();
  std::filesystem::create_directories(dir / "scenes");
  const std::string name = "lanes" + std::to_string(cars) + (physics ? "p" : "");
  Json objects = Json::array();
  const int lanes = (cars + kCarsPerLane - 1) / kCarsPerLane;
  for (int l = 0; l < lanes; ++l) {
    const std::string laneName = "Lane" + std::to_string(l);
    Json carList = Json::array();
    for (int c = 0; c < kCarsPerLane; ++c) {
      const bool left = l % 2 == 0;
      Json car = {{"name", "Car" + std::to_string(c)},
                  {"active", c >= 2},  // the first two wait in the pool
                  {"position", vec(-50.0f + 12.0f * static_cast<float>(c), 0, 0)},
                  {"rotation", vec(0, left ? 90.0f : -90.0f, 0)},
                  {"components", Json::array({{{"type", "VehicleMovement"}, {"isLeftCar", left}}})}};
      if (!left) car["position"][0] = 50.0f - 12.0f * static_cast<float>(c);
      if (physics) {
        car["components"].push_back({{"type", "RigidBody"},
                                     {"isKinematic", true},
                                     {"useGravity", false},
                                     {"freezePosition", true},
                                     {"freezeRotation", true}});
        car["components"].push_back({{"type", "BoxCollider"}, {"size", vec(2, 1.6f, 4)}, {"center", vec(0, 0.8f, 0)}});
      }
      carList.push_back(car);
    }
    Json lane = {{"name", laneName},
                 {"position", vec(0, 0, 8.0f * static_cast<float>(l))},
                 {"components", Json::array({{{"type", "LaneManager"},
                                              {"LeftStartPoint", vec(-60, 0, 0)},
                                              {"RightStartPoint", vec(60, 0, 0)},
                                              {"cars", "@" + laneName + "/Cars"},
                                              {"LaneSpeed", 20}}})},
                 {"children", Json::array({{{"name", "Cars"}, {"children", carList}}})}};
    if (physics) {
      for (float x : {-66.0f, 66.0f})
        lane["children"].push_back(
            {{"name", x < 0 ? "WestEnd" : "EastEnd"},
             {"tag", "Wall"},
             {"position", vec(x, 0, 0)},
             {"components", Json::array({{{"type", "BoxCollider"}, {"trigger", true}, {"size", vec(2, 4, 4)}}})}});
    }
    objects.push_back(lane);
  }
  std::ofstream(dir / "scenes" / (name + ".json")) << Json({{"objects", objects}}).dump();
  return name;
}

void runLanes(benchmark::State& state, bool physics) {
  registerGameComponents();
  Log::setQuiet(true);
  const int cars = static_cast<int>(state.range(0));
  const std::string scene = writeScene(cars, physics);
  World world(WorldConfig{benchContent(), nullptr});
  std::string error;
  if (!world.loadSceneNow(scene, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  // A few seconds in, so the lanes have started recycling.
  world.stepFrames(900);
  for (auto _ : state) world.step();
  state.counters["cars"] = cars;
  state.counters["per_car"] =
      benchmark::Counter(cars, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_LaneTrafficFrame(benchmark::State& state) { runLanes(state, true); }
void BM_LaneTrafficLogicOnly(benchmark::State& state) { runLanes(state, false); }

BENCHMARK(BM_LaneTrafficFrame)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaneTrafficLogicOnly)->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
