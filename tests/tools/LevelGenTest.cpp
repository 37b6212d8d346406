// The level generator is a tool of its own; these tests run the built binary. Same
// rules and seed must give the same bytes, and the checked-in levels must be exactly
// what the checked-in rules make, so nobody hand-edits a generated file by mistake.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kTool = fs::path(HOLDRIVE_BINARY_DIR) / "tools/levelgen/levelgen";
const fs::path kLevels = fs::path(HOLDRIVE_CONTENT_DIR) / "levels";

std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int run(const std::string& args) { return std::system((kTool.string() + " -q " + args).c_str()); }

class LevelGen : public ::testing::Test {
protected:
  void SetUp() override {
    if (!fs::exists(kTool)) GTEST_SKIP() << "levelgen not built at " << kTool;
    dir_ = fs::temp_directory_path() / ("levelgen-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(LevelGen, TwoRunsWriteTheSameBytesAsTheShippedLevels) {
  ASSERT_EQ(run("--out-dir " + (dir_ / "a").string()), 0);
  ASSERT_EQ(run("--out-dir " + (dir_ / "b").string()), 0);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(dir_ / "a")) {
    ++files;
    const std::string name = entry.path().filename().string();
    const std::string a = slurp(entry.path());
    EXPECT_EQ(a, slurp(dir_ / "b" / name)) << name << " differs between two runs";
    EXPECT_EQ(a, slurp(kLevels / name)) << name << " is not what the rules make; rerun levelgen --out-dir content/levels";
  }
  EXPECT_GT(files, 0);
}

TEST_F(LevelGen, OneLevelIsRemadeFromTheSeedInItsFile) {
  const std::string shipped = slurp(kLevels / "Level30.json");
  const std::string marker = "levelgen --seed ";
  const auto at = shipped.find(marker);
  ASSERT_NE(at, std::string::npos);
  const std::string seed = shipped.substr(at + marker.size(), shipped.find(' ', at + marker.size()) - at - marker.size());
  ASSERT_EQ(run("--seed " + seed + " --index 30 --out " + (dir_ / "one.json").string()), 0);
  EXPECT_EQ(slurp(dir_ / "one.json"), shipped);
  // Another seed makes another level.
  ASSERT_EQ(run("--seed 12345 --index 30 --out " + (dir_ / "other.json").string()), 0);
  EXPECT_NE(slurp(dir_ / "other.json"), shipped);
}

TEST_F(LevelGen, BadRulesAreRefusedWithTheKey) {
  std::ofstream(dir_ / "rules.json") << R"({"difficulty": {"laneSpeed": "fast"}})";
  const std::string log = (dir_ / "err.txt").string();
  EXPECT_NE(run("--rules " + (dir_ / "rules.json").string() + " --out-dir " + (dir_ / "x").string() + " 2>" + log), 0);
  EXPECT_NE(slurp(log).find("laneSpeed"), std::string::npos) << slurp(log);
}

}  // namespace
