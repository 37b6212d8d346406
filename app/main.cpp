// holdrive: the game. Headless (--headless) it steps a fixed number of frames at a
// fixed delta and writes the engine log to standard output.
#include "app/DesktopRun.h"
#include "app/GameSession.h"
#include "app/HeadlessRun.h"
#include "app/RunOptions.h"
#include "engine/core/Log.h"

#include <CLI/CLI.hpp>

#include <cstdio>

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
  Log::setQuiet(options.quiet);

  std::string error;
  auto session = GameSession::start(options, error);
  if (!session) {
    std::fprintf(stderr, "holdrive: %s\n", error.c_str());
    return 1;
  }
  if (!options.headless)
    if (auto code = runDesktop(session->world(), options, desktop)) return *code;
  return runHeadless(session->world(), options);
}
