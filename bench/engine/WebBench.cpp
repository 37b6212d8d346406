// The cross-promotion fetch end to end against the real local server: the list, then
// 20 pictures, with the world stepping at 60 frames a second. What matters is the
// longest frame while it runs (goal: under 2 ms), reported as max_frame_ms; the
// iteration time is the wall time of the whole fetch. Measured twice: with bare
// requests, and as the game does it, by the shipped cross-promotion manager fetching a
// list of 20 advertisements. A picture decode on its own is measured too, since it is
// the largest single piece of work a frame can get.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/scene/World.h"
#include "engine/web/WebRequest.h"
#include "game/GameRegistry.h"
#include "game/promo/CorvantaAdsManager.h"

extern char** environ;

using namespace hd;
using Clock = std::chrono::steady_clock;

namespace {

const std::filesystem::path kAdsDir =
    std::filesystem::path(HOLDRIVE_CONTENT_DIR).parent_path() / "tools/promo-server/ads";
constexpr const char* kToken = "bench-token";
constexpr int kPictures = 20;
constexpr auto kFrame = std::chrono::microseconds(16667);

// The built promo-server on a free port serving `adsDir`, for the whole run.
class LocalServer {
 public:
  explicit LocalServer(const std::filesystem::path& adsDir = kAdsDir, const std::string& name = "webbench") {
    const std::string binary = std::string(HOLDRIVE_BINARY_DIR) + "/tools/promo-server/promo-server";
    out_ = std::filesystem::temp_directory_path() / ("holdrive-" + name + "-" + std::to_string(getpid()));
    std::vector<std::string> args{binary, "--port", "0", "--dir", adsDir.string(), "--token", kToken};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    for (int i = 0; pid_ > 0 && i < 2000 && port_ == 0; ++i) {
      std::ifstream in(out_);
      std::string line;
      if (std::getline(in, line) && in) port_ = std::atoi(line.substr(line.rfind(':') + 1).c_str());
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~LocalServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    std::filesystem::remove(out_);
  }
  [[nodiscard]] std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  [[nodiscard]] bool up() const { return port_ > 0; }

 private:
  std::filesystem::path out_;
  pid_t pid_ = -1;
  int port_ = 0;
};

LocalServer& server() {
  static LocalServer s;
  return s;
}

struct FrameStats {
  double longest = 0, total = 0;
  long frames = 0;
};

// One paced frame: the step is timed, the rest of the 1/60 s is slept away.
void frame(World& world, FrameStats& stats) {
  const auto begin = Clock::now();
  world.step(1.0f / 60.0f);
  const auto spent = Clock::now() - begin;
  const double ms = std::chrono::duration<double, std::milli>(spent).count();
  stats.longest = std::max(stats.longest, ms);
  stats.total += ms;
  ++stats.frames;
  std::this_thread::sleep_for(kFrame - spent);
}

// range(0): pictures in flight at once; 1 is how the game fetches them, 20 is the
// worst case of every picture arriving together.
void BM_AdsFetch(benchmark::State& state) {
  Log::setQuiet(true);
  if (!server().up()) {
    state.SkipWithError("promo-server did not start");
    return;
  }
  World world(WorldConfig{HOLDRIVE_CONTENT_DIR, nullptr});
  const auto inFlight = static_cast<std::size_t>(state.range(0));
  FrameStats stats;
  for (auto _ : state) {
    const auto began = Clock::now();
    WebForm form;
    form.add("GameToken", kToken);
    WebRequest list = WebRequest::post(world, server().url("/getAddList"), form, 1 << 18);
    while (!list.isDone()) frame(world, stats);
    std::vector<std::string> paths;
    const nlohmann::json answer = nlohmann::json::parse(list.text(), nullptr, false);
    for (const auto& ad : answer.value("content", nlohmann::json::array())) {
      paths.push_back(ad["PortraitAdsImage"]);
      paths.push_back(ad["LandscapeAdsImage"]);
    }
    if (paths.empty()) {
      state.SkipWithError(("no advertisements: " + list.error()).c_str());
      return;
    }
    std::vector<WebRequest> pictures;
    std::size_t next = 0, done = 0;
    while (done < kPictures) {
      while (next < kPictures && next - done < inFlight)
        pictures.push_back(WebRequest::getTexture(world, server().url(paths[next++ % paths.size()]), 1 << 22));
      frame(world, stats);
      done = static_cast<std::size_t>(
          std::count_if(pictures.begin(), pictures.end(), [](const WebRequest& r) { return r.isDone(); }));
    }
    for (const auto& p : pictures)
      if (!p.succeeded()) state.SkipWithError(p.error().c_str());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
  }
  state.counters["max_frame_ms"] = stats.longest;
  state.counters["mean_frame_ms"] = stats.frames ? stats.total / static_cast<double>(stats.frames) : 0;
  state.counters["frames_per_fetch"] = static_cast<double>(stats.frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AdsFetch)->Arg(1)->Arg(20)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_DecodePicture(benchmark::State& state) {
  std::ifstream in(kAdsDir / "pictures" / "pebble-ferry-portrait.png", std::ios::binary);
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  for (auto _ : state) benchmark::DoNotOptimize(Texture::decode(png, error));
  state.counters["pixels"] = 270 * 480;
}
BENCHMARK(BM_DecodePicture)->Unit(benchmark::kMillisecond);

// A game folder of its own for the manager benchmark: 20 advertisements cycling through
// the shipped pictures, served by a second server, and a scene with only the shipped
// cross-promotion object, dialog and all.
class CrossPromotionFixture {
 public:
  CrossPromotionFixture() {
    root_ = std::filesystem::temp_directory_path() / ("holdrive-promofolder-" + std::to_string(getpid()));
    const auto ads = root_ / "ads";
    std::filesystem::create_directories(ads / "pictures");
    std::filesystem::create_directories(root_ / "content" / "scenes");
    std::ifstream shippedIn(kAdsDir / "ads.json");
    const auto shipped = nlohmann::json::parse(shippedIn)["ads"];
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < kPictures; ++i) {
      nlohmann::json ad = shipped[static_cast<std::size_t>(i) % shipped.size()];
      ad.erase("art");
      const std::string picture = "pictures/ad" + std::to_string(i) + ".png";
      std::filesystem::copy_file(kAdsDir / ad["PortraitAdsImage"].get<std::string>(), ads / picture,
                                 std::filesystem::copy_options::overwrite_existing);
      ad["PortraitAdsImage"] = picture;
      for (const char* unused : {"PortraitAdsImage2", "LandscapeAdsImage", "LandscapeAdsImage2"}) ad[unused] = "";
      list.push_back(ad);
    }
    std::ofstream(ads / "ads.json") << nlohmann::json{{"ads", list}}.dump(1);

    std::ifstream gameIn(std::filesystem::path(HOLDRIVE_CONTENT_DIR) / "scenes" / "game.json");
    const auto game = nlohmann::json::parse(gameIn);
    for (const auto& object : game["objects"])
      if (object.value("name", "") == "CorvantaAds")
        std::ofstream(root_ / "content" / "scenes" / "promo.json") << nlohmann::json{{"objects", {object}}}.dump();
    server_ = std::make_unique<LocalServer>(ads, "promobench");
  }
  ~CrossPromotionFixture() {
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  [[nodiscard]] const LocalServer& server() const { return *server_; }
  [[nodiscard]] std::filesystem::path contentDir() const { return root_ / "content"; }

 private:
  std::filesystem::path root_;
  std::unique_ptr<LocalServer> server_;
};

// A new run of the game each iteration: its manager fetches the list and the 20
// pictures one after another, as at start-up.
void BM_CrossPromotionFetch(benchmark::State& state) {
  Log::setQuiet(true);
  registerGameComponents();
  static CrossPromotionFixture fixture;
  if (!fixture.server().up()) {
    state.SkipWithError("promo-server did not start");
    return;
  }
  FrameStats stats;
  for (auto _ : state) {
    World world(WorldConfig{fixture.contentDir(), nullptr});
    world.settings().set("adsServerBaseUrl", fixture.server().url(""));
    world.settings().set("gameToken", kToken);
    const auto began = Clock::now();
    std::string error;
    if (!world.loadSceneNow("promo", &error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    frame(world, stats);
    CorvantaAdsManager* manager = CorvantaAdsManager::intance(world).get();
    while (manager && manager->isFetching()) frame(world, stats);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - began).count());
    const auto ready = manager ? std::count_if(manager->adsList.begin(), manager->adsList.end(),
                                               [](const AdsList& ad) { return ad.AdsImage != nullptr; })
                               : 0;
    if (ready != kPictures) {
      state.SkipWithError(("only " + std::to_string(ready) + " advertisements with a picture").c_str());
      return;
    }
  }
  state.counters["max_frame_ms"] = stats.longest;
  state.counters["mean_frame_ms"] = stats.frames ? stats.total / static_cast<double>(stats.frames) : 0;
  state.counters["frames_per_fetch"] = static_cast<double>(stats.frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CrossPromotionFetch)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
