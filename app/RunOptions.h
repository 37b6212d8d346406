#pragma once
// What the command line asked for.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace hd {

struct RunOptions {
  bool headless = false;
  int frames = 0;  // 0: run until the game quits (desktop) / one frame (headless)
  float dt = 1.0f / 300.0f;
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;  // empty: the user's data folder
  std::optional<std::uint64_t> seed;
  std::string scene = "game";
  bool quiet = false;
  // Press the play button after the first frame.
  bool play = false;
  // Hold the pointer from frame holdFrom to frame holdTo, both included (frames count
  // from 1); holdTo < holdFrom holds nothing.
  int holdFrom = 0, holdTo = -1;
  // Start at this level template (written to the store before the scene loads).
  std::optional<int> level;
};

}  // namespace hd
