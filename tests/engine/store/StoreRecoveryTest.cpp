// A damaged store at start-up: set aside whole, what can be read carried over, the
// game starts. Files that are not damaged but not ours to take are still refused.
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/store/StoreRecovery.h"
#include "support/TempFolder.h"

namespace hd {
namespace {

using testing::HasSubstr;
namespace fs = std::filesystem;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The content follows from the key's number, so a check can work it out again: value(27) is 200
// times 'b', since 27 % 26 is 1.
std::string value(int i) { return std::string(200, static_cast<char>('a' + i % 26)); }

// A store of 400 keys, closed, as bytes.
std::string filledStore(const fs::path& file) {
  {
    std::string error;
    auto store = SqliteStore::open(file, error);
    EXPECT_NE(store, nullptr) << error;
    // Declared after the store and so destroyed before it: the batch is committed while the store
    // is still open, and the bytes read afterwards hold all 403 values.
    StoreBatch batch(*store);
    store->setInt("a-coins", -500000);
    store->setFloat("a-volume", 0.75f);
    store->setString("a-record", std::string(3000, 'r'));  // longer than a page holds
    for (int i = 0; i < 400; ++i) store->setString(fmt::format("key{:03}", i), value(i));
  }
  return readFile(file);
}

std::vector<fs::path> setAside(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind("progress.db.damaged-", 0) == 0) found.push_back(entry.path());
  return found;
}

struct Damage {
  const char* name;
  std::function<std::string(const std::string& store)> damage;  // the store's bytes, damaged
  // Whether at least one of the numbered keys must survive. The exact count is left open, as it
  // depends on which pages were hit.
  bool somethingKept;
};

class DamagedStoreTest : public testing::TestWithParam<Damage> {};

TEST_P(DamagedStoreTest, IsSetAsideWholeAndWhatCanBeReadIsCarriedIntoANewStore) {
  test::TempFolder folder;
  const fs::path file = folder / "progress.db";
  const std::string damaged = GetParam().damage(filledStore(file));
  writeFile(file, damaged);

  // Starts after the store was filled, so the line counted below comes from the recovery alone.
  LogCapture log;
  std::string error;
  auto store = openProgressStore(file, error);
  ASSERT_NE(store, nullptr) << error;

  const auto aside = setAside(folder.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_THAT(aside[0].filename().string(), testing::MatchesRegex("progress\\.db\\.damaged-[0-9]{8}-[0-9]{6}"));
  EXPECT_TRUE(readFile(aside[0]) == damaged) << "the damaged file is kept as it was found";

  int kept = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string key = fmt::format("key{:03}", i);
    // A lost key is acceptable, but one that is present must carry its exact value; a half-read
    // value would fail here.
    if (!store->has(key)) continue;
    ++kept;
    EXPECT_EQ(store->getString(key), value(i)) << key;
  }
  EXPECT_EQ(kept > 0, GetParam().somethingKept) << kept << " values kept";
  if (store->has("a-coins")) {
    EXPECT_EQ(store->getInt("a-coins"), -500000);
  }
  if (store->has("a-volume")) {
    EXPECT_EQ(store->getFloat("a-volume"), 0.75f);
  }
  if (store->has("a-record")) {
    EXPECT_EQ(store->getString("a-record"), std::string(3000, 'r'));
  }
  // Each has() adds 0 or 1, so kept becomes the total over all 403 keys. It is raised only after
  // the check on the numbered keys, because the log line must report the full number.
  kept += store->has("a-coins") + store->has("a-volume") + store->has("a-record");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_THAT(log.lines()[0], HasSubstr("it is set aside as " + aside[0].string()));
  // The text stops at "value", so it matches whether the message goes on in the singular or the
  // plural.
  EXPECT_THAT(log.lines()[0], HasSubstr(fmt::format("a new store is started with the {} value", kept)));
  const auto notice = store->takeNotice();
  ASSERT_TRUE(notice);
  EXPECT_EQ(*notice, kept ? "Save damaged; what could be read is kept" : "Save damaged; a new game starts");

  // The new store is a store like any other, and the next start opens it quietly.
  store->setInt("Coins", 7);
  // The store has to be closed first, or the second start would be refused as locked instead of
  // opening quietly.
  store.reset();
  log.clear();
  store = openProgressStore(file, error);
  ASSERT_NE(store, nullptr) << error;
  EXPECT_EQ(store->getInt("Coins"), 7);
  EXPECT_TRUE(log.lines().empty());
  // Still the one file from the first start: opening the new store set nothing further aside.
  EXPECT_EQ(setAside(folder.path()).size(), 1u);
}

// The first three leave nothing to carry over, even where the first 100 bytes, the SQLite header,
// are kept. The last two leave whole pages untouched, so some numbered keys must come through.
const Damage damages[] = {
    {"Zeroed", [](const std::string& bytes) { return std::string(bytes.size(), '\0'); }, false},
    {"TextFile", [](const std::string&) { return std::string("coins=120\nvolume=0.75\n"); }, false},
    {"HeaderThenGarbage",
     [](const std::string& bytes) { return bytes.substr(0, 100) + std::string(bytes.size() - 100, '\x5a'); }, false},
    {"Truncated", [](const std::string& bytes) { return bytes.substr(0, bytes.size() * 3 / 5); }, true},
    {"DamagedPages",
     [](const std::string& bytes) {
       std::string out = bytes;
       // Bytes 24576 to 32767 are overwritten, while everything before and after keeps its
       // content.
       for (std::size_t i = 6 * 4096; i < 8 * 4096 && i < out.size(); ++i) out[i] = static_cast<char>(i * 37);
       return out;
     },
     true},
};

INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, testing::ValuesIn(damages),
                         [](const testing::TestParamInfo<Damage>& param) { return std::string(param.param.name); });

TEST(StoreRecoveryTest, FilesThatAreNotDamagedButNotOursAreRefusedAndLeftInPlace) {
  // One database has a foreign table, the other has no table and only a foreign version number.
  // Both are sound, so recovery must not move them or start a new store in their place.
  for (const char* sql : {"CREATE TABLE notes(text)", "PRAGMA user_version = 3"}) {
    SCOPED_TRACE(sql);
    test::TempFolder folder;
    const fs::path file = folder / "progress.db";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = readFile(file);

    std::string error;
    EXPECT_EQ(openProgressStore(file, error), nullptr);
    EXPECT_THAT(error, HasSubstr("not a store of this game"));
    EXPECT_TRUE(readFile(file) == before);
    EXPECT_TRUE(setAside(folder.path()).empty());
  }

  test::TempFolder folder;
  const fs::path file = folder / "progress.db";
  std::string error;
  // This store stays open to the end of the test, so the second open meets its lock. A file in use
  // is not a damaged one: it must be refused and stay where it is.
  auto first = openProgressStore(file, error);
  ASSERT_NE(first, nullptr) << error;
  EXPECT_EQ(openProgressStore(file, error), nullptr);
  EXPECT_THAT(error, HasSubstr("database is locked (another copy of the game is using this data folder)"));
  EXPECT_TRUE(setAside(folder.path()).empty());
}

}  // namespace
}  // namespace hd
