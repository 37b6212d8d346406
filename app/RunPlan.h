#pragma once
// Which input source and which sink make the run the command line asked for: headless
// (the script, nowhere), a window (a person, the window), a screenshot or a benchmark
// (the script or the autoplay player, a picture or frame timings), autoplay (the
// player, nowhere, a recorder when asked) and replay (a recording, nowhere).
#include "app/RunOptions.h"

namespace hd {

// Starts the game as `options` say, runs it and returns the process's exit code.
int runGame(RunOptions options, const DesktopOptions& desktop);

}  // namespace hd
