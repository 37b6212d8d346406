#pragma once
// A world for tests: a content folder of its own (files written by the test, or the
// shipped content), a memory store, a seeded random source with a queue, the fixed
// headless step, a captured log and captured analytics.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "sdk/analytics/Analytics.h"

namespace hd::test {

class TestWorld {
 public:
  // An empty content folder of its own, removed afterwards.
  TestWorld();
  // The game's shipped content, on `store` (a memory store when none is given).
  static std::unique_ptr<TestWorld> withShippedContent(std::unique_ptr<Store> store = nullptr);
  ~TestWorld();

  World& world() { return *world_; }
  World* operator->() { return world_.get(); }
  LogCapture& log() { return *log_; }
  sdk::AnalyticsCapture& analytics() { return *analytics_; }
  const std::filesystem::path& contentDir() const { return contentDir_; }

  // Writes a file under the content folder (folders are made as needed).
  void write(std::string_view relativePath, std::string_view text);
  // Loads a scene at once and fails the test on a load error.
  void load(std::string_view scene);
  void step(int frames = 1) { world_->stepFrames(frames); }
  // Steps until `seconds` of game time have passed at the fixed delta.
  void stepSeconds(double seconds);

 private:
  TestWorld(std::filesystem::path contentDir, bool owned, std::unique_ptr<Store> store = nullptr);
  std::filesystem::path contentDir_;
  bool ownsContent_;
  std::unique_ptr<LogCapture> log_;
  std::unique_ptr<sdk::AnalyticsCapture> analytics_;
  std::unique_ptr<World> world_;
};

}  // namespace hd::test
