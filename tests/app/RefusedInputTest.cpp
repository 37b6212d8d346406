// The game refuses numbers and replays from outside that it cannot run safely, with a
// short message and a failing exit code, before anything starts.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The code stays -1 when the pipe cannot be opened, which matches none of the codes the tests
// expect of a finished run.
struct Outcome {
  int code = -1;
  std::string output;
};

// Runs the built program through the shell and blocks until it ends. The 2>&1 folds its error
// stream into the pipe, so a message is found whichever stream it was written to.
Outcome holdrive(const std::string& args) {
  const std::string command = std::string(HOLDRIVE_BINARY_DIR) + "/app/holdrive " + args + " 2>&1";
  Outcome run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 512> buffer{};
  while (std::fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.output += buffer.data();
  const int status = pclose(pipe);
  // A death by signal becomes 128 plus the signal number, the way shells report it: signal 11
  // gives 139. The exit status means nothing for such a death, so it is not read then.
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

TEST(RefusedInput, TimeStepsAndFrameCountsOutsideTheirBounds) {
  // The process id keeps test runs going on at the same time out of each other's data folder.
  const std::string data = "--data-dir /tmp/holdrive-refused-" + std::to_string(getpid());
  const struct {
    const char* args;
    const char* says;
  } cases[] = {
      {"--headless --frames 2 --dt 1e12", "--dt"},    {"--headless --frames 2 --dt 0.5", "--dt"},
      {"--headless --frames 2 --dt 0.00001", "--dt"}, {"--headless --frames 2 --dt nan", "--dt"},
      {"--headless --frames 2 --dt inf", "--dt"},     {"--headless --frames 100000001", "--frames"},
  };
  for (const auto& c : cases) {
    const Outcome run = holdrive(std::string(c.args) + " --quiet " + data);
    EXPECT_NE(run.code, 0) << c.args << ": " << run.output;
    EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << ": " << run.output;
  }
  // 0.25 is accepted where 0.5 above is refused. The same options ending in 0 show that the
  // refusals come from the value and not from the rest of the command line.
  const Outcome edge = holdrive("--headless --quiet --frames 2 --dt 0.25 " + data);
  EXPECT_EQ(edge.code, 0) << edge.output;
  std::filesystem::remove_all("/tmp/holdrive-refused-" + std::to_string(getpid()));
}

TEST(RefusedInput, AReplayNamingAFolderThatIsNotContent) {
  const auto file = std::filesystem::temp_directory_path() / ("holdrive-refused-" + std::to_string(getpid()) + ".json");
  std::ofstream(file) << R"({"format":"holdrive-replay","version":1,"seed":1,"dt":"0x1.b4e81cp-9","scene":"game",)"
                      << R"("content":"/etc","store":{},"frames":1,"holds":[],"presses":[]})";
  const Outcome run = holdrive("--quiet --replay " + file.string());
  EXPECT_EQ(run.code, 2) << run.output;
  EXPECT_NE(run.output.find("not a content folder"), std::string::npos) << run.output;
  std::filesystem::remove(file);
}

}  // namespace
