#include "app/RunPlan.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/ContentFolder.h"
#include "app/DesktopLoader.h"
#include "app/GameSession.h"
#include "app/autoplay/AutoplayRun.h"
#include "app/replay/ReplayRun.h"
#include "app/run/HeadlessSink.h"
#include "app/run/Runner.h"
#include "app/run/ScriptedHold.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace hd {

namespace {

// Plays a recording back in a progress store of its own, started from the recorded
// values, and says whether it ended where the recording did.
int replayRun(RunOptions options) {
  std::string error;
  const auto recording = Recording::load(options.replayFile, error);
  if (!recording) {
    std::fprintf(stderr, "holdrive: %s\n", error.c_str());
    return 2;
  }
  options.headless = true;
  options.seed = recording->seed;
  options.dt = recording->dt;
  options.scene = recording->scene;
  // The recorded content folder when it is still there; a moved install plays its own.
  // A folder that is there but is not a content folder is never run from.
  if (!recording->content.empty()) {
    std::error_code exists;
    if (isContentFolder(recording->content)) {
      options.contentDir = recording->content;
    } else if (std::filesystem::exists(recording->content, exists)) {
      std::fprintf(stderr, "holdrive: %s: \"content\" is not a content folder (it has no scenes/)\n",
                   options.replayFile.string().c_str());
      return 2;
    }
  }
  options.level.reset();
  options.storeInts = recording->store;
  // A recording that carries the network's answers plays back against them alone.
  if (recording->network) options.webAnswers = *recording->network;
  if (!recording->contentHash.empty() && contentFingerprint(options.contentDir) != recording->contentHash)
    std::fprintf(stderr, "holdrive: warning: the content differs from the recorded run's; the replay may differ\n");
  std::error_code ec;
  const auto dataDir = std::filesystem::temp_directory_path(ec) / ("holdrive-replay-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir, ec);
  options.dataDir = dataDir;

  int code = 0;
  {
    auto session = GameSession::start(options, error);
    if (!session) {
      std::fprintf(stderr, "holdrive: %s\n", error.c_str());
      code = 1;
    } else {
      const ReplayResult result = replay(session->world(), *recording);
      std::printf("end: %s\n", result.end.describe().c_str());
      if (!result.ok) {
        std::fprintf(stderr, "holdrive: %s\n", result.error.c_str());
        code = 1;
      } else if (recording->end && !(*recording->end == result.end)) {
        std::fprintf(stderr, "holdrive: the replay ended elsewhere than recorded: %s\n",
                     recording->end->describe().c_str());
        code = 1;
      } else if (recording->end) {
        std::printf("replay matches its recording\n");
      }
    }
  }
  std::filesystem::remove_all(dataDir, ec);
  return code;
}

}  // namespace

int runGame(RunOptions options, const DesktopOptions& desktop) {
  if (!options.replayFile.empty()) return replayRun(options);
  if (options.autoplay) {
    options.headless = true;
    // A recording needs the seed it ran with, so one is chosen here when none was given.
    if (!options.seed && !options.recordFile.empty())
      options.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    if (!options.recordFile.empty()) options.webLog = std::make_shared<std::vector<WebAnswer>>();
  }

  // A run that draws needs the desktop module; without it the run stops here, before
  // the store is opened. Headless runs never load it.
  const bool draws = !options.headless || desktop.offscreen();
  std::string error;
  std::unique_ptr<DesktopFront> front;
  if (draws && !(front = loadDesktopFront(error))) {
    std::fprintf(stderr, "holdrive: %s\n", error.c_str());
    return 1;
  }
  // The desktop opens before the first scene, so that in a window a person watches the
  // ads from the first one on; without a window the ads close themselves as before.
  bool open = false;
  std::string frontError;
  const auto openFront = [&](World& w) {
    if (!front) return;
    open = front->open(w, desktop, frontError);
    if (open && !desktop.offscreen()) w.settings().set("sdk.viewer", "person");
  };
  auto session = GameSession::start(options, error, openFront);
  if (!session) {
    std::fprintf(stderr, "holdrive: %s\n", error.c_str());
    return 1;
  }
  World& world = session->world();
  if (draws) {
    if (open) {
      const int code = front->run(world, options, desktop);
      front->close();  // the window goes before the world it draws
      return code;
    }
    if (desktop.offscreen()) {
      std::fprintf(stderr, "holdrive: can't render: %s\n", frontError.c_str());
      return 1;
    }
    std::fprintf(stderr, "holdrive: %s; running headless instead\n", frontError.c_str());
  }
  if (options.autoplay) return runAutoplay(world, options);

  ScriptedHold script(options.holdFrom, options.holdTo, options.clicks);
  HeadlessSink nowhere(options.level);
  return Runner(world, script, nowhere, {options.frames > 0 ? options.frames : 1, options.play}).run();
}

}  // namespace hd
