/*
 * Runs SqliteStore against real files: values kept over a reopen, bad files refused, a second
 * opener locked out, and writes that must outlive a kill or a full disk. Whatever needs another
 * process or a violent end happens in a child from forkChild, which reports through a pipe; the
 * test reads the pipe, reaps the child with waitForExit and then opens the same file itself. An
 * open store keeps its file locked, so it must be closed, or its process gone, before the next
 * open can succeed.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "support/TempFolder.h"

namespace hd {
namespace {

using testing::AnyOf;
using testing::HasSubstr;
using testing::Not;

namespace fs = std::filesystem;

// A failed open is recorded as a test failure but still returns null, because ASSERT macros cannot
// be used in a function that returns a value. Callers that go on to use the store stop on null
// themselves.
std::unique_ptr<SqliteStore> openOrFail(const fs::path& file) {
  std::string error;
  auto store = SqliteStore::open(file, error);
  EXPECT_NE(store, nullptr) << error;
  return store;
}

// Binary mode matters because the result is compared byte for byte. A file that cannot be opened
// reads as an empty string.
std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Another game process, forked from the test. It reports through a pipe and leaves
// with _exit, so it never runs the rest of the test binary. It opens its own store:
// an SQLite handle must not cross a fork.
struct Child {
  // Stays -1 when the pipe or the fork failed. Callers check for a positive pid first, since kill
  // with -1 would signal every process the test is allowed to signal.
  pid_t pid = -1;
  int fd = -1;  // read end of the child's pipe
};

// Runs body in the child with the write end of a new pipe and makes its return value the exit
// code. The parent gets the pid and the read end, and must close the one and reap the other.
Child forkChild(const std::function<int(int fd)>& body) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    _exit(body(fds[1]));
  }
  // While the parent held a write end of its own, its reads would never see the end of the pipe
  // after the child is gone.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return {};
  }
  return {pid, fds[0]};
}

// A pipe may hand over fewer bytes than asked for, so the loop collects until the int is whole. It
// returns false at the end of the pipe, on an error or on a number cut short, and value may then
// be partly overwritten.
bool readInt(int fd, int& value) {
  char* out = reinterpret_cast<char*>(&value);
  std::size_t got = 0;
  while (got < sizeof value) {
    const ssize_t n = read(fd, out + got, sizeof value - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

// Returns only when every write end is closed or a read fails, so the child has to close its end
// or die first.
std::string readText(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

// One write may take only part of the text; the rest is sent in further rounds. An error ends the
// sending without a report.
void writeText(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

int waitForExit(pid_t pid) {
  int status = 0;
  // A signal can interrupt the wait. Without the retry the child would stay unreaped and the
  // status of 0 would look like a clean exit.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

TEST(SqliteStoreTest, ReopeningKeepsTheValues) {
  test::TempFolder folder;
  const fs::path file = folder / "progress.db";
  {
    auto store = openOrFail(file);
    ASSERT_NE(store, nullptr);
    store->setInt("coins", 250);
    store->setFloat("volume", 0.5f);
    store->setString("car", "Pickup");
    store->setInt("tutorial", 1);
    store->erase("tutorial");
  }
  // The block above has closed the first store; were it still open, this open would be refused as
  // locked.
  auto store = openOrFail(file);
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->getInt("coins"), 250);
  EXPECT_EQ(store->getFloat("volume"), 0.5f);
  EXPECT_EQ(store->getString("car"), "Pickup");
  EXPECT_FALSE(store->has("tutorial"));
  EXPECT_EQ(store->getString("car", "x"), "Pickup");
}

struct BadFile {
  const char* name;
  // Prepares the bad file in the folder and returns the path to open.
  std::function<fs::path(const fs::path& folder)> make;
  testing::Matcher<std::string> reason;
};

// 400 values of 200 bytes are 80,000 bytes, about twenty pages of 4096, so there are pages in the
// middle to damage.
void fillWithKeys(const fs::path& file) {
  auto store = openOrFail(file);
  for (int i = 0; i < 400; ++i) store->setString(fmt::format("key{}", i), std::string(200, 'a' + i % 26));
}

const BadFile badFiles[] = {
    {"TextFile",
     [](const fs::path& folder) {
       writeFile(folder / "progress.db", "coins=120\nvolume=0.75\ncar=Pickup\n");
       return folder / "progress.db";
     },
     HasSubstr("file is not a database")},
    {"HeaderThenGarbage",
     [](const fs::path& folder) {
       // The explicit length of 16 keeps the zero byte that ends the SQLite header string; without
       // it the string would stop before that byte.
       writeFile(folder / "progress.db", std::string("SQLite format 3\0", 16) + std::string(8192, '\x5a'));
       return folder / "progress.db";
     },
     AnyOf(HasSubstr("file is not a database"), HasSubstr("malformed"))},
    {"DamagedPages",
     [](const fs::path& folder) {
       const fs::path file = folder / "progress.db";
       fillWithKeys(file);
       std::string bytes = readFile(file);
       EXPECT_GT(bytes.size(), 8 * 4096u);
       // Overwrites bytes 12288 to 20479 and leaves the start of the file intact, so it still
       // passes for a database and the damage shows only further in.
       for (std::size_t i = 3 * 4096; i < 5 * 4096 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 37);
       writeFile(file, bytes);
       return file;
     },
     AnyOf(HasSubstr("the file is damaged"), HasSubstr("malformed"))},
    {"OtherProgramsDatabase",
     [](const fs::path& folder) {
       const fs::path file = folder / "progress.db";
       sqlite3* db = nullptr;
       sqlite3_open(file.c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE kv(name TEXT PRIMARY KEY, data BLOB)", nullptr, nullptr, nullptr);
       sqlite3_close(db);
       return file;
     },
     HasSubstr("not a store of this game")},
    {"EmptyDatabaseOfAnotherProgram",
     [](const fs::path& folder) {
       const fs::path file = folder / "progress.db";
       sqlite3* db = nullptr;
       sqlite3_open(file.c_str(), &db);
       sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA user_version = 3", nullptr, nullptr, nullptr);
       sqlite3_close(db);
       EXPECT_GT(fs::file_size(file), 0u);
       return file;
     },
     HasSubstr("not a store of this game")},
    {"StoreOfAnotherVersion",
     [](const fs::path& folder) {
       const fs::path file = folder / "progress.db";
       // The store is closed at once so that the plain connection below is not locked out when it
       // sets user_version to 2, the layout number the error must quote.
       openOrFail(file).reset();
       sqlite3* db = nullptr;
       sqlite3_open(file.c_str(), &db);
       sqlite3_exec(db, "PRAGMA user_version = 2", nullptr, nullptr, nullptr);
       sqlite3_close(db);
       return file;
     },
     HasSubstr("made by another version of the game (layout 2, this game reads 1)")},
    {"Folder",
     [](const fs::path& folder) {
       fs::create_directory(folder / "progress.db");
       return folder / "progress.db";
     },
     HasSubstr("unable to open database file")},
    {"MissingFolder", [](const fs::path& folder) { return folder / "missing" / "progress.db"; },
     HasSubstr("unable to open database file")},
};

class SqliteStoreBadFileTest : public testing::TestWithParam<BadFile> {};

TEST_P(SqliteStoreBadFileTest, IsRefusedWithOneClearLineAndLeftAsItWas) {
  test::TempFolder folder;
  const fs::path file = GetParam().make(folder.path());
  // The folder and the missing path have no bytes to compare.
  const bool regular = fs::is_regular_file(file);
  const std::string before = regular ? readFile(file) : "";

  std::string error;
  EXPECT_EQ(SqliteStore::open(file, error), nullptr);
  EXPECT_THAT(error, HasSubstr("cannot open the store " + file.string() + ": "));
  EXPECT_THAT(error, GetParam().reason);
  EXPECT_THAT(error, Not(HasSubstr("\n")));
  if (regular) {
    // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary file.
    EXPECT_TRUE(readFile(file) == before) << "the file was changed";
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SqliteStoreBadFileTest, testing::ValuesIn(badFiles),
                         [](const testing::TestParamInfo<BadFile>& param) { return std::string(param.param.name); });

TEST(SqliteStoreTest, SecondGameOnTheSameFileIsRefusedAtOpen) {
  test::TempFolder folder;
  const fs::path file = folder / "progress.db";
  // This pipe runs from the test to the child. Nothing is written to it; closing its write end is
  // the signal to leave.
  int release[2];
  ASSERT_EQ(pipe(release), 0);

  // The first game opens the store and keeps it until the test lets it go.
  const Child first = forkChild([&](int fd) {
    // The child inherited this write end too. If it kept it open, its read below would never reach
    // the end of the pipe.
    close(release[1]);
    std::string error;
    auto store = SqliteStore::open(file, error);
    writeText(fd, store ? "open" : error);
    char ignored;
    (void)!read(release[0], &ignored, 1);
    return 0;
  });
  close(release[0]);
  ASSERT_GT(first.pid, 0);
  char answer[64] = {};
  // Waits until the child has tried its open, so the test's own open surely comes second. The
  // buffer is zeroed and one byte is held back, so the answer is always terminated.
  ASSERT_GT(read(first.fd, answer, sizeof answer - 1), 0);
  ASSERT_STREQ(answer, "open");

  std::string error;
  EXPECT_EQ(SqliteStore::open(file, error), nullptr);
  EXPECT_THAT(error, HasSubstr("cannot open the store " + file.string() + ": database is locked"));
  EXPECT_THAT(error, Not(HasSubstr("\n")));

  close(release[1]);
  close(first.fd);
  // The lock is gone only once the child has ended, so it is reaped before the file is opened
  // again.
  waitForExit(first.pid);

  // Once that game is gone the file opens, and is held against a second store in this
  // process as well.
  auto store = openOrFail(file);
  ASSERT_NE(store, nullptr);
  std::string secondError;
  EXPECT_EQ(SqliteStore::open(file, secondError), nullptr);
  EXPECT_THAT(secondError, HasSubstr("database is locked"));
  store->setInt("coins", 5);
  EXPECT_EQ(store->getInt("coins"), 5);
}

// The game can be killed at any instant. Every write it was told had finished must be
// there afterwards, and the store must open cleanly. Three rounds kill the writer at
// different points, and each round reopens what the last one left behind.
TEST(SqliteStoreTest, AcknowledgedWritesSurviveTheGameBeingKilled) {
  test::TempFolder folder;
  const fs::path file = folder / "progress.db";
  std::vector<int> acknowledged;
  int next = 0;
  for (const int killAfter : {40, 600, 2500}) {
    const int first = next;
    const Child writer = forkChild([&](int fd) {
      // A logged error means a write was dropped; leave before acknowledging it.
      Log::setSink([](LogLevel, std::string_view) { _exit(3); });
      std::string error;
      auto store = SqliteStore::open(file, error);
      if (!store) return 2;
      // The loop has no end of its own: the child runs until it is killed or something fails.
      for (int i = first;; ++i) {
        store->setInt(fmt::format("k{}", i), i);
        // The number is sent only after setInt has returned, so the test never hears of a write
        // that was still under way.
        if (write(fd, &i, sizeof i) != sizeof i) return 4;
      }
    });
    ASSERT_GT(writer.pid, 0);

    int value = 0;
    int received = 0;
    while (received < killAfter && readInt(writer.fd, value)) {
      acknowledged.push_back(value);
      ++received;
    }
    kill(writer.pid, SIGKILL);
    // Acknowledgements already in the pipe were sent after their write returned.
    while (readInt(writer.fd, value)) acknowledged.push_back(value);
    close(writer.fd);
    const int status = waitForExit(writer.pid);
    // Any end but the kill means the writer gave up: exit code 2 for a refused open, 3 for a
    // logged message, 4 for a failed pipe write.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped on its own, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    ASSERT_GE(received, killAfter);

    auto store = openOrFail(file);
    ASSERT_NE(store, nullptr);
    std::vector<int> missing;
    // The list spans all rounds, so a later kill must not cost a value from an earlier one.
    for (int i : acknowledged)
      if (store->getInt(fmt::format("k{}", i), -1) != i) missing.push_back(i);
    EXPECT_TRUE(missing.empty()) << missing.size() << " acknowledged writes lost, first k" << missing.front();
    // The killed writer may have got one write further than it reported. If 47 was the last number
    // received, k48 may already be in the file, and the next round simply writes the same value
    // again.
    next = acknowledged.back() + 1;
  }
}

// A real disk that refuses to grow the file, then takes writes again. A refused change
// is logged with its key and SQLite's reason and read back from memory; a refused
// batch leaves the file as it was before the batch, whole; once the disk takes writes
// the next change saves everything that waited.
struct BadDayReport {
  std::string text;
  int status = 0;
};

BadDayReport runBadDay(const fs::path& file, bool recover) {
  const Child game = forkChild([&](int fd) {
    std::string report;
    LogCapture log;
    std::string error;
    auto store = SqliteStore::open(file, error);
    if (!store) {
      writeText(fd, "open failed: " + error);
      return 1;
    }
    store->setInt("coins", 1);

    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit original = limit;
    // Growing a file past the limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored the write fails instead, and SQLite sees an error as from a full disk.
    signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered, so the process may raise it again later without privileges.
    limit.rlim_cur = 64 * 1024;
    setrlimit(RLIMIT_FSIZE, &limit);
    {
      // Both changes are committed together when this scope ends. The 1 MiB garage cannot fit
      // under 64 KiB, so coins must be held back with it.
      StoreBatch purchase(*store);
      store->setInt("coins", 5);
      store->setString("garage", std::string(1 << 20, 'g'));
    }
    report += fmt::format("lines={}\n", log.lines().size());
    for (const auto& line : log.lines()) report += "log: " + line + "\n";
    report += fmt::format("coins={} garage={} waiting={}\n", store->getInt("coins", -1),
                          store->getString("garage").size(), store->waitingChanges());
    if (!recover) {
      // The game dies during the bad day.
      writeText(fd, report);
      close(fd);
      // SIGKILL runs no destructors, so the store gets no chance to save what waits while closing.
      raise(SIGKILL);
    }
    setrlimit(RLIMIT_FSIZE, &original);
    log.clear();
    // A change to an unrelated key sets off the save: coins, garage and level make the three
    // changes the log line counts.
    store->setInt("level", 2);
    report += fmt::format("after: waiting={} lines={}\n", store->waitingChanges(), log.lines().size());
    for (const auto& line : log.lines()) report += "log: " + line + "\n";
    writeText(fd, report);
    return 0;
  });
  BadDayReport result;
  if (game.pid <= 0) return result;
  // The report is read to its end before the wait. A child blocked on a full pipe would never exit
  // if the test waited for it first.
  result.text = readText(game.fd);
  close(game.fd);
  result.status = waitForExit(game.pid);
  return result;
}

TEST(SqliteStoreTest, ARefusedWriteWaitsInMemoryAndIsSavedWhenTheDiskTakesItAgain) {
  for (const bool recover : {false, true}) {
    SCOPED_TRACE(recover ? "the disk recovers" : "the game dies while the disk is full");
    test::TempFolder folder;
    const fs::path file = folder / "progress.db";
    const BadDayReport run = runBadDay(file, recover);
    SCOPED_TRACE(run.text);

    EXPECT_THAT(run.text, HasSubstr("lines=1\n"));
    EXPECT_THAT(run.text,
                HasSubstr(fmt::format("log: store {}: could not write \"coins\", \"garage\": ", file.string())));
    EXPECT_THAT(run.text, HasSubstr("coins=5 garage=1048576 waiting=2\n"));

    auto store = openOrFail(file);
    ASSERT_NE(store, nullptr);
    if (recover) {
      EXPECT_THAT(run.text, HasSubstr("after: waiting=0 lines=1\n"));
      EXPECT_THAT(run.text, HasSubstr("saving again; 3 waiting changes saved"));
      EXPECT_EQ(store->getInt("coins"), 5);
      EXPECT_EQ(store->getString("garage").size(), 1u << 20);
      EXPECT_EQ(store->getInt("level"), 2);
    } else {
      EXPECT_TRUE(WIFSIGNALED(run.status));
      // The value from before the limit was set. The 5 was seen only in the memory of the game
      // that died.
      EXPECT_EQ(store->getInt("coins"), 1) << "the refused batch left nothing of itself";
      EXPECT_FALSE(store->has("garage"));
    }
  }
}

}  // namespace
}  // namespace hd
