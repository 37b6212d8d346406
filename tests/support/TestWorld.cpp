/*
 * Builds a game world with a fixed seed and step, so that tests repeat. It works on a temporary
 * content folder, which it deletes afterwards, or on the shipped content, which it leaves in
 * place. Both ways go through the private constructor.
 */
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "game/GameWorld.h"
#include "sdk/SimulatedSdks.h"

namespace hd::test {

namespace {
std::filesystem::path makeTempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "holdrive-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}
}  // namespace

TestWorld::TestWorld() : TestWorld(makeTempFolder(), true) {}

TestWorld::TestWorld(std::filesystem::path contentDir, bool owned, std::unique_ptr<Store> store)
    : contentDir_(std::move(contentDir)), ownsContent_(owned) {
  // The captures are made before the world, so they are in place while it is built.
  log_ = std::make_unique<LogCapture>();
  analytics_ = std::make_unique<sdk::AnalyticsCapture>();
  GameWorldOptions options;
  options.contentDir = contentDir_;  // the captured analytics
  options.store = std::move(store);  // a memory store when empty
  options.seed = 12345;
  options.fixedDelta = 1.0f / 300.0f;
  world_ = makeGameWorld(std::move(options));
  sdk::chooseSimulatedSdks(*world_);
}

std::unique_ptr<TestWorld> TestWorld::withShippedContent(std::unique_ptr<Store> store) {
  // The false keeps the destructor's remove_all away from the shipped folder.
  return std::unique_ptr<TestWorld>(new TestWorld(HOLDRIVE_CONTENT_DIR, false, std::move(store)));
}

TestWorld::~TestWorld() {
  // The world goes first, while the captures it ran with still exist.
  world_.reset();
  analytics_.reset();
  log_.reset();
  if (ownsContent_) {
    std::error_code ec;
    std::filesystem::remove_all(contentDir_, ec);
  }
}

void TestWorld::write(std::string_view relativePath, std::string_view text) {
  const auto file = contentDir_ / relativePath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

void TestWorld::load(std::string_view scene) {
  std::string error;
  ASSERT_TRUE(world_->loadSceneNow(scene, &error)) << error;
}

void TestWorld::stepSeconds(double seconds) {
  // The float 1/300 is slightly too large, so 1 s divides to just under 300; rounding gives 300
  // frames where a plain cast would give 299.
  const int frames = static_cast<int>(std::lround(seconds / world_->fixedDelta()));
  world_->stepFrames(frames);
}

}  // namespace hd::test
