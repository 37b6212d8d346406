/*
 * Checks where the game's data folder is placed and how it is created on disk. ScopedEnv swaps
 * XDG_DATA_HOME and HOME around calls to defaultDataFolder(), while a TempFolder holds whatever
 * ensureDataFolder() makes. The environment belongs to the whole process, so the old values must
 * be back before another test reads them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/store/DataFolder.h"
#include "support/TempFolder.h"

namespace hd {
namespace {

namespace fs = std::filesystem;

// Sets or clears an environment variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv, which may invalidate the pointer from getenv. An
    // unset variable leaves old_ without a value, which differs from one set to "".
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(DataFolderTest, DefaultFollowsXdgDataHomeThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  // Only an absolute XDG_DATA_HOME is followed; unset, empty and relative values all fall back to
  // HOME.
  const Case cases[] = {
      {"/data/xdg", "/home/ann", "/data/xdg/holdrive"},
      {nullptr, "/home/ann", "/home/ann/.local/share/holdrive"},
      {"", "/home/ann", "/home/ann/.local/share/holdrive"},
      {"relative/share", "/home/ann", "/home/ann/.local/share/holdrive"},
  };
  for (const auto& c : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(defaultDataFolder(), c.expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(DataFolderTest, WithoutHomeTheUserDatabaseIsAsked) {
  ScopedEnv xdg("XDG_DATA_HOME", nullptr);
  ScopedEnv home("HOME", nullptr);
  const fs::path folder = defaultDataFolder();
  // The full path depends on the account running the test, so only its last part is fixed.
  EXPECT_FALSE(folder.empty());
  EXPECT_EQ(folder.filename(), "holdrive");
}

TEST(DataFolderTest, EnsureCreatesNestedFoldersAndRefusesAFileInTheWay) {
  test::TempFolder temp;
  std::string error;
  const fs::path folder = temp / "a" / "b" / "holdrive";
  ASSERT_TRUE(ensureDataFolder(folder, error)) << error;
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(ensureDataFolder(folder, error)) << "an existing folder is fine";
  EXPECT_EQ(progressStoreFile(folder), folder / "progress.db");

  const fs::path taken = temp / "taken";
  std::ofstream(taken) << "not a folder";
  EXPECT_FALSE(ensureDataFolder(taken, error));
  EXPECT_THAT(error, testing::HasSubstr(taken.string()));
  // Here a parent is a regular file, and the error must name the path that was asked for.
  EXPECT_FALSE(ensureDataFolder(taken / "inside", error));
  EXPECT_THAT(error, testing::HasSubstr((taken / "inside").string()));
}

}  // namespace
}  // namespace hd
