#pragma once
// The game in a window, and the two offscreen runs made with the same renderer: a
// screenshot of the N-th frame, and a frame-time benchmark.
#include <optional>
#include <string>

#include "app/RunOptions.h"

namespace CLI {
class App;
}

namespace hd {

class World;

struct DesktopOptions {
  std::string screenshot;   // write the last of --frames frames here as PNG, then exit
  int benchmarkFrames = 0;  // time this many frames at 720×1280 and print the figures
  int width = 720, height = 1280;

  // Asked for a picture or a timing: these render even when the game itself would run
  // headless (the autoplay player).
  [[nodiscard]] bool offscreen() const { return !screenshot.empty() || benchmarkFrames > 0; }
};

void addDesktopOptions(CLI::App& cli, DesktopOptions& out);

// Runs the desktop game (or the screenshot or benchmark) and returns the exit code;
// nothing when no window can be opened, after saying why in one line, so the caller
// plays headless instead.
std::optional<int> runDesktop(World& world, const RunOptions& options, const DesktopOptions& desktop);

}  // namespace hd
