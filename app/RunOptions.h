#pragma once
// What the command line asked for.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/web/WebAnswer.h"

namespace hd {

struct RunOptions {
  bool headless = false;
  int frames = 0;  // 0: run until the game quits (desktop) / one frame (headless)
  float dt = 1.0f / 300.0f;
  std::filesystem::path contentDir;
  std::filesystem::path dataDir;  // empty: the user's data folder
  std::optional<std::uint64_t> seed;
  std::string scene = "game";
  bool quiet = false;    // no engine log at all, not even the log file
  bool verbose = false;  // the engine log on standard error as well as in the log file
  // Press the play button after the first frame.
  bool play = false;
  // Hold the pointer from frame holdFrom to frame holdTo, both included (frames count
  // from 1); holdTo < holdFrom holds nothing.
  int holdFrom = 0, holdTo = -1;
  // Buttons clicked after a frame (--click PATH@FRAME): the button's object path in the
  // scene and the frame it is clicked after.
  std::vector<std::pair<std::string, int>> clicks;
  // Start at this level template (written to the store before the scene loads).
  std::optional<int> level;
  // Progress values written to the store before the scene loads (a replay's start).
  std::vector<std::pair<std::string, int>> storeInts;

  // The autoplay player drives instead of --hold.
  bool autoplay = false;
  int attempts = 0;     // --levels: attempts in a row (0: one, or every template with --report)
  bool report = false;  // print stops and waiting time per template after the run
  std::filesystem::path recordFile;
  // When set, every web request's answer is added here as it finishes (--record).
  std::shared_ptr<std::vector<WebAnswer>> webLog;
  // When set, web requests get these answers instead of reaching the network (--replay).
  std::optional<std::vector<WebAnswer>> webAnswers;
  std::filesystem::path replayFile;
};

// The runs drawn offscreen by the desktop renderer.
struct DesktopOptions {
  std::string screenshot;   // write the last of --frames frames here as PNG, then exit
  int benchmarkFrames = 0;  // time this many frames at 720×1280 and print the figures
  int width = 720, height = 1280;

  // Asked for a picture or a timing: these render even when the game itself would run
  // headless (the autoplay player).
  [[nodiscard]] bool offscreen() const { return !screenshot.empty() || benchmarkFrames > 0; }
};

}  // namespace hd
