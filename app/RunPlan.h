#pragma once
// Which input source and which sink make the run the command line asked for: headless
// (the script, nowhere), a window (a person, the window), a screenshot or a benchmark
// (the script or the autoplay player, a picture or frame timings), autoplay (the
// player, nowhere, a recorder when asked) and replay (a recording, nowhere).
#include <string>

#include "app/RunOptions.h"

namespace hd {

struct DesktopOptions {
  std::string screenshot;   // write the last of --frames frames here as PNG, then exit
  int benchmarkFrames = 0;  // time this many frames at 720×1280 and print the figures
  int width = 720, height = 1280;

  // Asked for a picture or a timing: these render even when the game itself would run
  // headless (the autoplay player).
  [[nodiscard]] bool offscreen() const { return !screenshot.empty() || benchmarkFrames > 0; }
};

// Starts the game as `options` say, runs it and returns the process's exit code.
int runGame(RunOptions options, const DesktopOptions& desktop);

}  // namespace hd
