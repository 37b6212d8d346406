#pragma once
// The headless game loop: a fixed number of frames at a fixed delta, with the play
// button and the pointer scripted from the command line.
#include "app/RunOptions.h"

namespace hd {

class World;

// Runs the frames and prints where the attempt ended; returns the process exit code.
int runHeadless(World& world, const RunOptions& options);

// Clicks the button whose click is bound to `operation` (the one a person would press);
// false when the scene has none that can be clicked.
bool pressButtonFor(World& world, const char* operation);

}  // namespace hd
