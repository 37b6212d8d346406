// A run's engine log goes to the log file in the data folder, stamped with the time;
// --quiet keeps none at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/EngineLog.h"
#include "engine/core/Log.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

std::string read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(EngineLog, LinesGoToTheDataFoldersLogFileAndQuietKeepsNone) {
  const fs::path dir = fs::temp_directory_path() / "holdrive-enginelog-test";
  fs::remove_all(dir);
  {
    const EngineLog log(dir / "made", false, false);  // the folder is made when missing
    Log::warning("the promotion list is late");
  }
  const std::string text = read(dir / "made" / EngineLog::kFileName);
  EXPECT_NE(text.find("warning: the promotion list is late\n"), std::string::npos) << text;
  EXPECT_EQ(text.compare(0, 2, "20"), 0) << "each line starts with its date: " << text;

  {
    const EngineLog log(dir / "quiet", true, false);
    Log::error("nobody hears this");
  }
  EXPECT_FALSE(fs::exists(dir / "quiet" / EngineLog::kFileName));
  fs::remove_all(dir);
}

}  // namespace
}  // namespace hd::test
