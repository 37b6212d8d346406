#pragma once
// The holdrive command line: switches to RunOptions, with one clear line for each bad
// value, --help and --version. Which run the options call for is the runner's choice.
#include <string>

#include "app/RunOptions.h"

namespace hd {

struct CommandLine {
  RunOptions run;
  DesktopOptions desktop;
  // Hidden, for the tests: list the shared libraries mapped when the run ends.
  bool mappedLibraries = false;
};

struct ParseResult {
  // False: stop with `exitCode` after printing `out` (help, version) on standard output
  // and `error` (one line, no program name) on standard error.
  bool proceed = true;
  int exitCode = 0;
  std::string out;
  std::string error;
};

// Ceilings that keep a typing slip from meaning a run of days, or an int overflow.
inline constexpr int kMaxFrames = 10'000'000;
inline constexpr double kMinDt = 1e-4, kMaxDt = 0.25;

ParseResult parseCommandLine(int argc, const char* const* argv, CommandLine& out);

// "holdrive " and the project's version
[[nodiscard]] std::string versionLine();

}  // namespace hd
