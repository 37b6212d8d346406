// holdrive: the game. Headless (--headless) it steps a fixed number of frames at a
// fixed delta and writes the engine log to standard output.
#include "app/DesktopRun.h"
#include "app/autoplay/AutoplayRun.h"
#include "app/replay/ReplayRun.h"
#include "app/GameSession.h"
#include "app/HeadlessRun.h"
#include "app/RunOptions.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

using namespace hd;

namespace {

// Plays a recording back in a progress store of its own, started from the recorded
// values, and says whether it ended where the recording did.
int runReplayFile(RunOptions options) {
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
  if (!recording->content.empty()) options.contentDir = recording->content;
  options.level.reset();
  options.storeInts = recording->store;
  if (!recording->contentHash.empty() && contentFingerprint(options.contentDir) != recording->contentHash)
    std::fprintf(stderr, "holdrive: warning: the content differs from the recorded run's; the replay may differ\n");
  std::error_code ec;
  const auto dataDir = std::filesystem::temp_directory_path(ec) / ("holdrive-replay-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dataDir, ec);
  options.dataDir = dataDir;
  Log::setQuiet(options.quiet);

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

int main(int argc, char** argv) {
  RunOptions options;
  options.contentDir = HOLDRIVE_CONTENT_DIR;
  std::string contentDir = options.contentDir.string(), dataDir;
  std::uint64_t seed = 0;

  CLI::App cli{"Holdrive: hold to drive, let go to stop."};
  cli.add_flag("--headless", options.headless, "Run without a window, at a fixed time step");
  cli.add_option("--frames", options.frames, "Frames to run, then exit")->check(CLI::NonNegativeNumber);
  cli.add_option("--dt", options.dt, "Seconds per frame when headless (default 1/300)")->check(CLI::PositiveNumber);
  cli.add_option("--data-dir", dataDir, "Folder for the progress store and logs");
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the random source");
  cli.add_option("--scene", options.scene, "Scene to load first");
  cli.add_option("--content", contentDir, "Content folder");
  cli.add_flag("--quiet", options.quiet, "Write no engine log");
  cli.add_flag("--play", options.play, "Press the play button after the first frame");
  std::string hold;
  cli.add_option("--hold", hold, "Hold the pointer from frame FROM to frame TO (FROM-TO)");
  int level = 0;
  auto* levelOption = cli.add_option("--level", level, "Start at level template K")->check(CLI::PositiveNumber);
  cli.add_flag("--autoplay", options.autoplay, "Let the autoplay player drive (headless)");
  cli.add_option("--levels", options.attempts, "With --autoplay: attempts to play in a row")->check(CLI::PositiveNumber);
  cli.add_flag("--report", options.report, "With --autoplay: print stops and waiting time per template");
  std::string recordFile, replayFile;
  cli.add_option("--record", recordFile, "Write the run's seed, settings and input to FILE");
  cli.add_option("--replay", replayFile, "Play a recorded run back headless and check its end");
  DesktopOptions desktop;
  addDesktopOptions(cli, desktop);
  CLI11_PARSE(cli, argc, argv);

  options.contentDir = contentDir;
  options.dataDir = dataDir;
  if (*seedOption) options.seed = seed;
  if (*levelOption) options.level = level;
  if (!hold.empty()) {
    const auto dash = hold.find('-');
    try {
      if (dash == std::string::npos) throw std::invalid_argument(hold);
      options.holdFrom = std::stoi(hold.substr(0, dash));
      options.holdTo = std::stoi(hold.substr(dash + 1));
    } catch (const std::exception&) {
      std::fprintf(stderr, "holdrive: --hold takes FROM-TO, two frame numbers\n");
      return 2;
    }
  }
  options.recordFile = recordFile;
  options.replayFile = replayFile;
  if (!replayFile.empty()) return runReplayFile(options);
  if (options.autoplay) {
    options.headless = true;
    // A recording needs the seed it ran with, so one is chosen here when none was given.
    if (!options.seed && !recordFile.empty())
      options.seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  } else if (!recordFile.empty()) {
    std::fprintf(stderr, "holdrive: --record records the autoplay player; add --autoplay\n");
    return 2;
  }
  Log::setQuiet(options.quiet);

  std::string error;
  auto session = GameSession::start(options, error);
  if (!session) {
    std::fprintf(stderr, "holdrive: %s\n", error.c_str());
    return 1;
  }
  if (!options.headless || desktop.offscreen())
    if (auto code = runDesktop(session->world(), options, desktop)) return *code;
  if (options.autoplay) return runAutoplay(session->world(), options);
  return runHeadless(session->world(), options);
}
