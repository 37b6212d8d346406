#pragma once
// Attempts played by the autoplay player, one after another, through the pointer and
// the buttons a person would press: play, then next level after a win or retry after
// a loss.
#include "app/RunOptions.h"
#include "app/replay/Recording.h"

#include <functional>
#include <string>
#include <vector>

namespace hd {

class World;

struct AttemptResult {
  int shownLevel = 0;
  std::string templateName;
  std::string outcome;  // "complete", "failed" or "timeout"
  int coins = 0;        // picked up in this attempt
  double seconds = 0;   // game time from play to the outcome
  int stops = 0;        // times the car came to stand, let go, for a few frames
  double waitingSeconds = 0;  // time it stood so
};

struct AutoplayResult {
  std::vector<AttemptResult> attempts;
  int frames = 0;
  EndState end;
};

// Plays `attempts` attempts from whatever the world shows. An attempt that reaches no
// outcome within `maxAttemptSeconds` of game time ends the run as a "timeout". With
// `record`, every frame's pointer and every press are written into it.
AutoplayResult playAutomatically(World& world, int attempts, Recording* record = nullptr,
                                 double maxAttemptSeconds = 300,
                                 const std::function<void(const AttemptResult&)>& onAttempt = {});

// One line per attempt: shown level, template, outcome, coins, seconds, stops.
std::string describeAttempt(const AttemptResult& a);

// The headless autoplay run of the command line; returns the exit code.
int runAutoplay(World& world, const RunOptions& options);

}  // namespace hd
