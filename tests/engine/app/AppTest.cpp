/*
 * Checks what App does when asked to open a link: its answer, its record, its log and whether a
 * program starts. Where the program matters, a test puts a FakeOpener first on the PATH; that
 * leaves its arguments in a file, so no file means nothing ran. The fixture's App works from the
 * same Settings the test holds, so a setting changed after App was built counts for the next link.
 * Links start a program here only after setOpensLinks(true).
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

using namespace hd;

namespace {

namespace fs = std::filesystem;

// A folder with a stand-in for the system's opener first on the PATH: it writes the
// arguments it was given, one a line, to a file, and does nothing else.
class FakeOpener {
 public:
  FakeOpener() {
    std::string pattern = (fs::temp_directory_path() / "holdrive-opener-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir = pattern;
    record = dir / "args.txt";
    for (const char* name : {"xdg-open", "open"}) {
      const fs::path script = dir / name;
      // The arguments go to a .part file that is then renamed, so the record never exists half
      // written; waitForArgs reads it as soon as it exists.
      std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << record.string()
                            << ".part\"\nmv \"" << record.string() << ".part\" \"" << record.string() << "\"\n";
      fs::permissions(script, fs::perms::owner_all);
    }
    const char* path = std::getenv("PATH");
    oldPath_ = path ? path : "";
    setenv("PATH", (dir.string() + ":" + oldPath_).c_str(), 1);
  }
  ~FakeOpener() {
    setenv("PATH", oldPath_.c_str(), 1);
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // What the opener was called with, once it has run; empty if it did not within a while.
  std::string waitForArgs() {
    // At most 500 waits of 10 ms, about five seconds.
    for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir, record;

 private:
  std::string oldPath_;
};

class AppLinks : public ::testing::Test {
 protected:
  // Drops whatever was logged while the members were built, so a test can count lines exactly.
  void SetUp() override { log.clear(); }
  LogCapture log;
  Settings settings;
  App app{settings};
};

TEST_F(AppLinks, HeadlessALinkIsRecordedAndNoOpenerStarts) {
  FakeOpener opener;
  EXPECT_TRUE(app.openLink("https://store.example.com/apps/details?id=a&hl=en"));
  EXPECT_TRUE(app.openLink("market://details?id=a"));
  ASSERT_EQ(app.openedLinks().size(), 2u);
  EXPECT_EQ(app.openedLinks()[0], "https://store.example.com/apps/details?id=a&hl=en");
  EXPECT_TRUE(log.contains("link requested: market://details?id=a"));
  // An opener would run as its own process, so it gets time to leave its record before the absence
  // counts.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(opener.record));
}

TEST_F(AppLinks, ARefusedLinkIsLoggedOnOneLineAndNotRecorded) {
  EXPECT_FALSE(app.openLink("javascript:alert(1)\nsecond line"));
  EXPECT_TRUE(app.openedLinks().empty());
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("link not opened"), std::string::npos);
  EXPECT_EQ(log.lines()[0].find('\n'), std::string::npos);
}

TEST_F(AppLinks, TheStoreSchemeComesFromTheSettings) {
  settings.set("storeScheme", "shop");
  EXPECT_FALSE(app.openLink("market://details?id=a"));
  EXPECT_TRUE(app.openLink("shop://details?id=a"));
}

TEST_F(AppLinks, TheOpenerGetsTheLinkAsOneArgumentWithNoShellInBetween) {
  FakeOpener opener;
  app.setOpensLinks(true);
  // A shell would run the substitution and split at the semicolon.
  const std::string url = "https://example.com/$(touch${IFS}pwned);touch${IFS}pwned2&x=`id`";
  const fs::path cwd = fs::current_path();
  // A command run by a shell would create its files in the current folder, which is where the
  // checks below look.
  fs::current_path(opener.dir);
  EXPECT_TRUE(app.openLink(url));
  const std::string args = opener.waitForArgs();
  fs::current_path(cwd);
  // The script ends each argument with a line break, so a split link would give more lines.
  EXPECT_EQ(args, url + "\n");
  EXPECT_FALSE(fs::exists(opener.dir / "pwned"));
  EXPECT_FALSE(fs::exists(opener.dir / "pwned2"));
}

}  // namespace
