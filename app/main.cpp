// holdrive: the game. In a window by default; headless (--headless) it steps a fixed
// number of frames at a fixed delta and prints the outcome and where the car ended.
#include <cstdio>

#include "app/CommandLine.h"
#include "app/ContentFolder.h"
#include "app/EngineLog.h"
#include "app/RunPlan.h"

using namespace hd;

int main(int argc, char** argv) {
  CommandLine command;
  const ParseResult parsed = parseCommandLine(argc, argv, command);
  if (!parsed.out.empty()) std::fputs(parsed.out.c_str(), stdout);
  if (!parsed.error.empty()) std::fprintf(stderr, "holdrive: %s\n", parsed.error.c_str());
  if (!parsed.proceed) return parsed.exitCode;

  std::string error;
  command.run.contentDir = findGameContent(command.run.contentDir, error);
  if (command.run.contentDir.empty()) {
    std::fprintf(stderr, "holdrive: %s\n", error.c_str());
    return 1;
  }
  const EngineLog log(command.run.dataDir, command.run.quiet, command.run.verbose);
  return runGame(command.run, command.desktop);
}
