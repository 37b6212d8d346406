// The level generator is a tool of its own; these tests run the built binary. Same
// rules and seed must give the same bytes, and the checked-in levels must be exactly
// what the checked-in rules make, so nobody hand-edits a generated file by mistake.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kTool = fs::path(HOLDRIVE_BINARY_DIR) / "tools/levelgen/levelgen";
const fs::path kLevels = fs::path(HOLDRIVE_CONTENT_DIR) / "levels";
const fs::path kMeshes = fs::path(HOLDRIVE_CONTENT_DIR) / "meshes";
const fs::path kRules = fs::path(HOLDRIVE_CONTENT_DIR) / ".." / "tools/levelgen/rules.json";

// Reads in binary, so comparisons are byte for byte. A file that cannot be opened comes back as an
// empty string, which is how a missing counterpart shows up as a difference.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The arguments go through the shell unquoted, which lets a caller append a redirection such as
// 2>file. The result is 0 only when the tool ran and succeeded.
int run(const std::string& args) { return std::system((kTool.string() + " -q " + args).c_str()); }

class LevelGen : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(kTool)) GTEST_SKIP() << "levelgen not built at " << kTool;
    // The test's name is part of the folder's, so tests of this fixture running side by side do
    // not write into each other's files.
    dir_ = fs::temp_directory_path() /
           ("levelgen-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that ended before TearDown may have left, so stale files cannot be taken
    // for fresh output.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path dir_;
};

TEST_F(LevelGen, TwoRunsWriteTheSameBytesAsTheShippedLevelsAndRoads) {
  for (const char* run_ : {"a", "b"})
    ASSERT_EQ(
        run("--out-dir " + (dir_ / run_ / "levels").string() + " --mesh-dir " + (dir_ / run_ / "meshes").string()), 0);
  for (const auto& [folder, shipped] : {std::pair{"levels", kLevels}, std::pair{"meshes", kMeshes}}) {
    int files = 0;
    // The listing comes from run a, so each file it made must have an equal twin in run b and in
    // the shipped folder.
    for (const auto& entry : fs::directory_iterator(dir_ / "a" / folder)) {
      ++files;
      const std::string name = entry.path().filename().string();
      const std::string a = slurp(entry.path());
      EXPECT_EQ(a, slurp(dir_ / "b" / folder / name)) << name << " differs between two runs";
      EXPECT_EQ(a, slurp(shipped / name))
          << name << " is not what the rules make; rerun levelgen --out-dir content/levels";
    }
    // An empty output folder would pass the loop without comparing anything.
    EXPECT_GT(files, 0) << folder;
  }
}

TEST_F(LevelGen, ALevelAloneWritesItsRoadBesideIt) {
  // With neither --seed nor --mesh-dir given, the tool has to find level 30's seed itself and put
  // the road next to the --out file.
  ASSERT_EQ(run("--index 30 --out " + (dir_ / "one.json").string()), 0);
  EXPECT_EQ(slurp(dir_ / "Level30Road.json"), slurp(kMeshes / "Level30Road.json"));
}

TEST_F(LevelGen, OneLevelIsRemadeFromTheSeedInItsFile) {
  const std::string shipped = slurp(kLevels / "Level30.json");
  const std::string marker = "levelgen --seed ";
  const auto at = shipped.find(marker);
  ASSERT_NE(at, std::string::npos);
  // Takes the characters between the marker and the next space: from "levelgen --seed 42 --index
  // 30" it gets "42". The generator writes this command into each level it makes.
  const std::string seed =
      shipped.substr(at + marker.size(), shipped.find(' ', at + marker.size()) - at - marker.size());
  ASSERT_EQ(run("--seed " + seed + " --index 30 --out " + (dir_ / "one.json").string()), 0);
  EXPECT_EQ(slurp(dir_ / "one.json"), shipped);
  // Another seed makes another level.
  ASSERT_EQ(run("--seed 12345 --index 30 --out " + (dir_ / "other.json").string()), 0);
  EXPECT_NE(slurp(dir_ / "other.json"), shipped);
}

TEST_F(LevelGen, BadRulesAreRefusedWithTheKey) {
  // Each pair is a rules text with one mistake and the key the error output has to name: a word
  // for a number, an empty palette list, a theme without trees, a range that runs backwards.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"difficulty": {"laneSpeed": "fast"}})", "laneSpeed"},
      {R"({"themes": [{"name": "moon", "trees": ["Rock"], "palettes": []}]})", "themes/moon/palettes"},
      {R"({"themes": [{"name": "moon", "palettes": [{"light": [1, 1, 1], "dark": [0, 0, 0], "tree": [0, 1, 0]}]}]})",
       "themes/moon/trees"},
      {R"({"themeRun": [4, 2]})", "themeRun"},
  };
  for (const auto& [rules, key] : cases) {
    std::ofstream(dir_ / "rules.json") << rules;
    const std::string log = (dir_ / "err.txt").string();
    // The redirection sends the tool's error output to a file, so the key can be looked for after
    // the exit status is checked.
    EXPECT_NE(run("--rules " + (dir_ / "rules.json").string() + " --out-dir " + (dir_ / "x").string() + " 2>" + log), 0)
        << rules;
    EXPECT_NE(slurp(log).find(key), std::string::npos) << rules << ": " << slurp(log);
  }
}

// Degrees off the start heading (+z, turning toward +x) from one point to the next.
double headingBetween(const nlohmann::json& a, const nlohmann::json& b) {
  // atan2 gets x first, so the angle is measured from +z: a step of (0, 1) in x and z gives 0
  // degrees, (1, 1) gives 45 and (-1, 1) gives -45.
  const double dx = b[0].get<double>() - a[0].get<double>(), dz = b[2].get<double>() - a[2].get<double>();
  return std::atan2(dx, dz) * 180 / std::numbers::pi;
}

// The path and every hazard across it keep within the rules' maxHeading of the start
// heading, the second bend of an S-curve included: in the shipped set and in a set from
// another seed, which draws other bends.
TEST_F(LevelGen, EveryLevelKeepsWithinTheLargestHeading) {
  auto rules = nlohmann::json::parse(slurp(kRules));
  const double maxHeading = rules.at("geometry").at("maxHeading").get<double>() + 0.05;  // rounding of the files
  // Only the copy in the test's folder gets the new seed; the limit checked below still comes from
  // the shipped rules.
  rules["setSeed"] = 777;
  std::ofstream(dir_ / "rules.json") << rules.dump();
  ASSERT_EQ(run("--rules " + (dir_ / "rules.json").string() + " --out-dir " + (dir_ / "levels").string() +
                " --mesh-dir " + (dir_ / "meshes").string()),
            0);
  int levels = 0;
  for (const fs::path& folder : {kLevels, dir_ / "levels"})
    for (const auto& entry : fs::directory_iterator(folder)) {
      const auto level = nlohmann::json::parse(slurp(entry.path()));
      // "// made by" is an ordinary JSON key that the generator fills in. Levels without it were
      // not made by the tool and need not keep to its rules.
      if (level.value("// made by", "").find("levelgen") == std::string::npos) continue;
      ++levels;
      // The content folder's or the test folder's name goes in front, so a failure tells which of
      // the two sets the level is from.
      const std::string file = folder.parent_path().filename().string() + "/" + entry.path().filename().string();
      for (const auto& child : level.at("children")) {
        // The generator names a hazard by its kind and its place along the path, such as Rail2, so
        // the prefix and a digit pick out the crossings.
        const std::string name = child.at("name");
        if (name == "Path") {
          const auto& points = child.at("children");
          for (std::size_t i = 1; i < points.size(); ++i) {
            const double h = headingBetween(points[i - 1].at("position"), points[i].at("position"));
            ASSERT_LE(std::abs(h), maxHeading)
                << file << ": the path heads " << h << " degrees after " << points[i - 1].at("name");
          }
        } else if (name.find_first_of("0123456789") != std::string::npos &&
                   (name.rfind("Road", 0) == 0 || name.rfind("Rail", 0) == 0 || name.rfind("Airfield", 0) == 0 ||
                    name.rfind("Gate", 0) == 0)) {
          // A hazard is placed with the path's heading at its spot, written as the yaw in degrees,
          // so it obeys the same bound.
          const double h = child.at("rotation")[1].get<double>();
          ASSERT_LE(std::abs(h), maxHeading) << file << ": " << name << " crosses at " << h << " degrees";
        }
      }
    }
  // Guards against a pass in which hardly any level was recognised and checked.
  EXPECT_GT(levels, 100);
}

// The road's lines give way wherever another road, a track or a runway crosses it: no
// corner of a marking lies on a crossing's deck where the path runs over it.
TEST(ShippedRoads, MarkingsStopAtEveryCrossing) {
  int crossings = 0;
  for (const auto& entry : fs::directory_iterator(kMeshes)) {
    const std::string mesh = entry.path().stem().string();
    // Road meshes are named after their level: Level30Road without its last four letters gives
    // Level30, whose file lists the crossings.
    const std::string level = mesh.substr(0, mesh.size() - std::string("Road").size());
    const auto m = nlohmann::json::parse(slurp(entry.path()));
    const auto l = nlohmann::json::parse(slurp(kLevels / (level + ".json")));
    const auto& pos = m.at("positions");
    const auto& idx = m.at("indices");
    // Submesh 0 is the asphalt, which does run across the crossings; submesh 1 holds the edge
    // lines and dashes.
    const auto& marks = m.at("submeshes").at(1);
    for (const auto& child : l.at("children")) {
      const std::string name = child.at("name");
      // Half the depth of the deck along the path. The generator leaves out more than is checked
      // here: 3.8 each way for a track against 1.8, and 9.5 for a runway against 8. Other
      // children, gates included, are skipped.
      double deckHalf = 0;
      if (name.rfind("Road", 0) == 0)
        deckHalf = 4.5;
      else if (name.rfind("Rail", 0) == 0)
        deckHalf = 1.8;
      else if (name.rfind("Airfield", 0) == 0)
        deckHalf = 8;
      else
        continue;
      ++crossings;
      const double x = child.at("position")[0], z = child.at("position")[2];
      const double h = child.at("rotation")[1].get<double>() * std::numbers::pi / 180;
      // first and count are in indices, not triangles. Going through the indices visits just the
      // corners that the markings use.
      for (std::size_t k = marks.at("first");
           k < marks.at("first").get<std::size_t>() + marks.at("count").get<std::size_t>(); ++k) {
        // Positions are one flat list of x, y, z, so vertex v starts at 3 * v and its z is two
        // further on.
        const std::size_t v = idx[k];
        const double dx = pos[3 * v].get<double>() - x, dz = pos[3 * v + 2].get<double>() - z;
        // Turns the offset into the crossing's own axes: forward runs along the path, lateral
        // across it. At a heading of 90 degrees an offset of 3 in x is 3 forward and 0 lateral.
        const double forward = dx * std::sin(h) + dz * std::cos(h), lateral = dx * std::cos(h) - dz * std::sin(h);
        // The lateral limit is half the path's width of 9. The edge lines reach 4.2 from the
        // middle, so they fall inside it.
        ASSERT_FALSE(std::abs(forward) < deckHalf && std::abs(lateral) < 4.5)
            << level << ": a marking runs over " << name << " (" << forward << " along, " << lateral << " across)";
      }
    }
  }
  EXPECT_GT(crossings, 100);
}

}  // namespace
