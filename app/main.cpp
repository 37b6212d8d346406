// holdrive: the game. Headless (--headless) it steps a fixed number of frames at a
// fixed delta and writes the engine log to standard output.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <stdexcept>

#include "app/RunOptions.h"
#include "app/RunPlan.h"

using namespace hd;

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
  cli.add_option("--levels", options.attempts, "With --autoplay: attempts to play in a row")
      ->check(CLI::PositiveNumber);
  cli.add_flag("--report", options.report, "With --autoplay: print stops and waiting time per template");
  std::string recordFile, replayFile;
  cli.add_option("--record", recordFile, "Write the run's seed, settings and input to FILE");
  cli.add_option("--replay", replayFile, "Play a recorded run back headless and check its end");
  DesktopOptions desktop;
  cli.add_option("--screenshot", desktop.screenshot,
                 "Render --frames frames offscreen and write the last as a PNG file");
  cli.add_option("--benchmark-frames", desktop.benchmarkFrames,
                 "Time this many frames of the first level (or --level K) at 720x1280; with --autoplay, one attempt")
      ->check(CLI::PositiveNumber);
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
  return runGame(options, desktop);
}
