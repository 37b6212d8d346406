// holdrive: the game. In a window by default; headless (--headless) it steps a fixed
// number of frames at a fixed delta and prints the outcome and where the car ended.
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/CommandLine.h"
#include "app/ContentFolder.h"
#include "app/EngineLog.h"
#include "app/RunPlan.h"

using namespace hd;

namespace {

// What the tests check a headless run keeps out of the process: every shared library
// mapped now, whether linked or loaded later, one path a line.
void printMappedLibraries() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> seen;
  for (std::string line; std::getline(maps, line);) {
    std::istringstream fields(line);
    std::string address, perms, offset, device, inode, path;
    fields >> address >> perms >> offset >> device >> inode >> path;
    if (path.starts_with('/') && path.find(".so") != std::string::npos && seen.insert(path).second)
      std::printf("mapped: %s\n", path.c_str());
  }
}

}  // namespace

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
  const int code = runGame(command.run, command.desktop);
  if (command.mappedLibraries) printMappedLibraries();
  return code;
}
