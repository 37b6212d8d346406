// The built game keeps its window, GL and audio libraries in the desktop module and
// loads it only for a run that draws: headless runs map none of them, a screenshot run
// loads the module and shares the program's engine, and a run that draws without a
// usable module says why and stops.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "support/TempFolder.h"

using hd::test::TempFolder;

namespace {

const std::string kGame = std::string(HOLDRIVE_BINARY_DIR) + "/app/holdrive";

struct Outcome {
  int code = -1;
  std::string out, err;
};

Outcome run(const std::string& game, const std::string& args, const std::filesystem::path& errFile) {
  const std::string command = game + " " + args + " 2>" + errFile.string();
  Outcome r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) r.out += buffer.data();
  const int status = pclose(pipe);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::stringstream err;
  err << std::ifstream(errFile).rdbuf();
  r.err = err.str();
  return r;
}

// The libraries of a window, GL or sound among the --mapped-libraries lines.
std::string desktopLibraries(const std::string& out) {
  std::string found;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("mapped: ")) continue;
    const std::string file = std::filesystem::path(line.substr(8)).filename().string();
    for (const char* lib : {"libSDL2", "libGL", "libEGL", "libX11", "libpulse", "libasound", "holdrive-desktop"})
      if (file.starts_with(lib)) found += file + " ";
  }
  return found;
}

TEST(DesktopModule, HeadlessRunsMapNoWindowGlOrAudioLibrary) {
  TempFolder tmp;
  const std::string data = " --quiet --mapped-libraries --data-dir " + (tmp / "data").string();
  const std::string recording = (tmp / "attempt.json").string();
  for (const std::string& args : {std::string("--headless --frames 1"), "--autoplay --frames 30 --record " + recording,
                                  "--replay " + recording}) {
    const Outcome r = run(kGame, args + data, tmp / "err");
    EXPECT_EQ(r.code, 0) << args << ": " << r.err;
    EXPECT_NE(r.out.find("mapped: "), std::string::npos) << args << ": no libraries listed";
    EXPECT_EQ(desktopLibraries(r.out), "") << args;
  }
}

// The module's log lines reach the program's log file: one log sink, not one each.
TEST(DesktopModule, AScreenshotLoadsTheModuleOverTheProgramsEngine) {
  TempFolder tmp;
  const auto shot = tmp / "shot.png";
  const Outcome r = run(
      kGame, "--screenshot " + shot.string() + " --frames 3 --mapped-libraries --data-dir " + (tmp / "data").string(),
      tmp / "err");
  if (r.code != 0 && r.err.find("can't render") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::file_size(shot) > 1000);
  const std::string libs = desktopLibraries(r.out);
  EXPECT_NE(libs.find("holdrive-desktop.so"), std::string::npos) << libs;
  EXPECT_NE(libs.find("libSDL2"), std::string::npos) << libs;
  std::stringstream log;
  log << std::ifstream(tmp / "data" / "holdrive.log").rdbuf();
  EXPECT_NE(log.str().find("window open: "), std::string::npos) << log.str();
  EXPECT_NE(log.str().find("screenshot of frame 3 written to"), std::string::npos) << log.str();
}

// The strong (not inline, not template) symbols an ELF file defines for others to use.
std::set<std::string> strongSymbols(const std::string& file) {
  std::set<std::string> names;
  FILE* pipe = popen(("nm -D --defined-only --format=posix " + file).c_str(), "r");
  if (!pipe) return names;
  std::array<char, 4096> line{};
  while (std::fgets(line.data(), static_cast<int>(line.size()), pipe)) {
    std::istringstream fields(line.data());
    std::string name, type;
    fields >> name >> type;
    if (type == "T" || type == "D" || type == "B" || type == "R") names.insert(name);
  }
  pclose(pipe);
  for (const char* linker : {"_edata", "_end", "__bss_start", "_init", "_fini"}) names.erase(linker);
  return names;
}

// Engine, game or runner code linked into the module as well would bring second copies of
// their process-wide state and run their static initialisers twice: the module defines
// nothing the program defines, and takes it from the program instead.
TEST(DesktopModule, TheModuleDefinesNothingTheProgramDefines) {
  const auto program = strongSymbols(kGame);
  const auto module = strongSymbols(std::string(HOLDRIVE_BINARY_DIR) + "/app/holdrive-desktop.so");
  ASSERT_TRUE(module.contains("holdrive_desktop_front"));
  ASSERT_TRUE(program.contains("main"));
  std::string both;
  for (const auto& name : module)
    if (program.contains(name)) both += name + " ";
  EXPECT_EQ(both, "");
}

// The game beside no module, or beside a file that is not one: a run that draws stops
// with one line and touches no store; a headless run plays as ever.
TEST(DesktopModule, ARunThatDrawsWithoutAUsableModuleStopsWithOneLine) {
  const struct {
    const char* module;  // what lies beside the game as holdrive-desktop.so; null: nothing
    const char* args;
    const char* says;
  } cases[] = {
      {nullptr, "--frames 1", "the desktop front end is missing (looked for "},
      {nullptr, "--screenshot shot.png", "the desktop front end is missing (looked for "},
      {"not a shared library", "--benchmark-frames 5", "can't load the desktop front end: "},
  };
  for (const auto& c : cases) {
    TempFolder tmp;
    std::error_code ec;
    std::filesystem::create_hard_link(kGame, tmp / "holdrive", ec);
    if (ec) std::filesystem::copy_file(kGame, tmp / "holdrive");
    if (c.module) std::ofstream(tmp / "holdrive-desktop.so") << c.module;
    const std::string common =
        std::string(" --content ") + HOLDRIVE_CONTENT_DIR + " --quiet --data-dir " + (tmp / "data").string();
    const Outcome r = run((tmp / "holdrive").string(), c.args + common, tmp / "err");
    EXPECT_EQ(r.code, 1) << c.args << ": " << r.err;
    EXPECT_EQ(r.err.rfind(std::string("holdrive: ") + c.says, 0), 0u) << c.args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(std::filesystem::exists(tmp / "data" / "progress.db")) << c.args;

    const Outcome headless = run((tmp / "holdrive").string(), "--headless --frames 2" + common, tmp / "err");
    EXPECT_EQ(headless.code, 0) << headless.err;
  }
}

// A link to the game in someone else's folder runs the game's own module, not one
// lying beside the link or in the current folder.
TEST(DesktopModule, AFolderBesideALinkToTheGameSuppliesNoModule) {
  TempFolder tmp;
  std::filesystem::create_symlink(kGame, tmp / "holdrive");
  std::ofstream(tmp / "holdrive-desktop.so") << "planted";
  const Outcome r = run("cd " + tmp.path().string() + " && ./holdrive",
                        std::string("--screenshot shot.png --frames 1 --quiet --content ") + HOLDRIVE_CONTENT_DIR +
                            " --mapped-libraries --data-dir data",
                        tmp / "err");
  if (r.code != 0 && r.err.find("can't render") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.code, 0) << r.err;
  const auto own = std::filesystem::canonical(kGame).parent_path() / "holdrive-desktop.so";
  EXPECT_NE(r.out.find("mapped: " + own.string() + "\n"), std::string::npos) << r.out;
}

}  // namespace
