// The log file never grows past its cap: it turns into NAME.1 and a fresh file begins,
// with only so many old files kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/LogFile.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogFile, RotatesBeforePassingItsCapAndKeepsOnlyTheNewestOldFiles) {
  const fs::path dir = fs::temp_directory_path() / "holdrive-logfile-test";
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "holdrive.log";
  {
    std::ofstream(file) << "from the last run\n";  // 18 bytes: appended to, not lost
    LogFile log;
    std::string error;
    ASSERT_TRUE(log.open(file, error, 24, 2));
    log.write("line one");  // 18 + 9 passes 24: the old run's file turns into .1 first
    log.write("line two");
    log.write("line three");  // 9 + 9 + 11 passes 24
    log.write("line four");
    log.write("line five");  // and again: .1 goes to .2, the first .1 is dropped
  }
  EXPECT_EQ(contents(file), "line five\n");
  EXPECT_EQ(contents(dir / "holdrive.log.1"), "line three\nline four\n");
  EXPECT_EQ(contents(dir / "holdrive.log.2"), "line one\nline two\n");
  EXPECT_FALSE(fs::exists(dir / "holdrive.log.3"));
  for (const auto& f : {file, dir / "holdrive.log.1", dir / "holdrive.log.2"}) EXPECT_LE(fs::file_size(f), 24u);
  fs::remove_all(dir);
}

TEST(LogFile, AFolderThatCantBeWrittenIsAnErrorNotACrash) {
  LogFile log;
  std::string error;
  EXPECT_FALSE(log.open("/nonexistent-holdrive/holdrive.log", error));
  EXPECT_EQ(error, "cannot write the log file /nonexistent-holdrive/holdrive.log");
  log.write("dropped");  // nothing open: nothing happens
  EXPECT_FALSE(log.isOpen());
}

}  // namespace
}  // namespace hd::test
