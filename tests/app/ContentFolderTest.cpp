// The content is found beside the executable first, so a moved install tree plays;
// a folder that is not content is never taken, and not finding one says where it looked.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ContentFolder.h"

namespace hd::test {
namespace {

namespace fs = std::filesystem;

// Each test works in its own folder under the temporary directory, named after the test, so tests
// running side by side do not disturb each other. SetUp clears it first because an interrupted run
// may have left files behind, which would change what is found.
class ContentFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("holdrive-content-test-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root);
    fs::create_directories(root / "opt/bin");
  }
  void TearDown() override { fs::remove_all(root); }
  // An empty scenes folder is enough for a directory to pass as content here.
  void makeContent(const fs::path& dir) { fs::create_directories(dir / "scenes"); }
  fs::path root;
};

TEST_F(ContentFolderTest, LooksBesideTheExecutableThenInItsShareFolderThenWhereItWasInstalled) {
  // Nothing is created for these places yet, so the list is built whether or not they exist. Paths
  // compare by their text, so the second one must come without a "bin/.." in it.
  const auto candidates = contentCandidates(root / "opt/bin", "/usr/share/holdrive");
  ASSERT_EQ(candidates.size(), 3u);
  EXPECT_EQ(candidates[0], root / "opt/bin/content");
  EXPECT_EQ(candidates[1], root / "opt/share/holdrive");
  EXPECT_EQ(candidates[2], fs::path("/usr/share/holdrive"));

  std::string error;
  // The later candidate is filled first: it is found while the earlier one is missing, then loses
  // once that one holds content too.
  makeContent(root / "opt/share/holdrive");
  EXPECT_EQ(findContentFolder({}, candidates, error), root / "opt/share/holdrive");
  makeContent(root / "opt/bin/content");
  EXPECT_EQ(findContentFolder({}, candidates, error), root / "opt/bin/content") << "beside the executable wins";
}

TEST_F(ContentFolderTest, AChosenFolderWinsAndMustHoldContent) {
  std::string error;
  makeContent(root / "opt/bin/content");
  makeContent(root / "mine");
  const auto candidates = contentCandidates(root / "opt/bin", {});
  EXPECT_EQ(findContentFolder(root / "mine", candidates, error), root / "mine");

  fs::create_directories(root / "empty");
  // A usable folder still lies beside the executable, yet the result is empty: a bad choice is
  // reported and not replaced by a candidate.
  EXPECT_EQ(findContentFolder(root / "empty", candidates, error), fs::path());
  EXPECT_EQ(error, "content folder not found: " + (root / "empty").string() +
                       " has no scenes/ folder; point --content at the folder that holds scenes/, levels/ and "
                       "settings.json");
}

TEST_F(ContentFolderTest, NoneFoundIsOneLineNamingEveryPlaceAndTheSwitch) {
  std::string error;
  fs::create_directories(root / "opt/bin/content");  // a folder, but no scenes in it
  // With an empty installed path only two places are left, and the message names both in search
  // order.
  EXPECT_EQ(findContentFolder({}, contentCandidates(root / "opt/bin", {}), error), fs::path());
  EXPECT_EQ(error, "content folder not found (looked in " + (root / "opt/bin/content").string() + ", " +
                       (root / "opt/share/holdrive").string() + "); point at one with --content DIR");
  EXPECT_EQ(error.find('\n'), std::string::npos);
}

}  // namespace
}  // namespace hd::test
