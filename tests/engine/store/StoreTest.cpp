// The Store contract, run against both stores the engine has: what passes for the
// memory store in tests must hold for the file the game ships with.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"
#include "engine/store/TextStore.h"
#include "support/FlakyStore.h"
#include "support/TempFolder.h"

namespace hd {
namespace {

using namespace std::string_literals;

struct StoreMaker {
  const char* name;
  std::function<std::unique_ptr<Store>(const std::filesystem::path& folder)> make;
};

class StoreTest : public testing::TestWithParam<StoreMaker> {
 protected:
  void SetUp() override {
    store_ = GetParam().make(folder_.path());
    ASSERT_NE(store_, nullptr);
  }
  Store& store() { return *store_; }

 private:
  test::TempFolder folder_;
  std::unique_ptr<Store> store_;
};

TEST_P(StoreTest, RoundTrip) {
  // Values are kept by key, each with its own type.
  store().setInt("coins", 120);
  store().setFloat("volume", 0.75f);
  store().setString("car", "Hatchback");

  EXPECT_EQ(store().getInt("coins"), 120);
  EXPECT_EQ(store().getFloat("volume"), 0.75f);
  EXPECT_EQ(store().getString("car"), "Hatchback");
  EXPECT_TRUE(store().has("coins"));

  // A key never written reads as the fallback, and reading it writes nothing.
  EXPECT_EQ(store().getInt("stars", 3), 3);
  EXPECT_EQ(store().getFloat("speed", 1.5f), 1.5f);
  EXPECT_EQ(store().getString("name", "Player"), "Player");
  EXPECT_FALSE(store().has("stars"));

  // Writing again replaces the value; erase forgets the key.
  store().setInt("coins", 80);
  EXPECT_EQ(store().getInt("coins"), 80);
  store().erase("coins");
  EXPECT_FALSE(store().has("coins"));
  EXPECT_EQ(store().getInt("coins", -1), -1);
  store().erase("coins");  // erasing a missing key is harmless
  EXPECT_EQ(store().getString("car"), "Hatchback");
}

TEST_P(StoreTest, AValueOfAnotherTypeIsReadWhereItConvertsExactly) {
  struct Case {
    const char* what;
    std::function<void(Store&)> write;
    std::function<bool(Store&)> readsAsWritten;
  };
  const auto asInt = [](int expected) { return [=](Store& s) { return s.getInt("k", -7) == expected; }; };
  const auto asFloat = [](float expected) { return [=](Store& s) { return s.getFloat("k", -7.0f) == expected; }; };
  const Case cases[] = {
      {"whole number as a number", [](Store& s) { s.setInt("k", 4); }, asFloat(4.0f)},
      {"whole number too fine for a float", [](Store& s) { s.setInt("k", 16777217); }, asFloat(-7.0f)},
      {"5.0 as a whole number", [](Store& s) { s.setFloat("k", 5.0f); }, asInt(5)},
      {"5.5 is not a whole number", [](Store& s) { s.setFloat("k", 5.5f); }, asInt(-7)},
      {"infinity is not a whole number", [](Store& s) { s.setFloat("k", std::numeric_limits<float>::infinity()); },
       asInt(-7)},
      {"text \"5000\"", [](Store& s) { s.setString("k", "5000"); }, asInt(5000)},
      {"text \"-3.0\"", [](Store& s) { s.setString("k", "-3.0"); }, asInt(-3)},
      {"text \"0.25\"", [](Store& s) { s.setString("k", "0.25"); }, asFloat(0.25f)},
      {"text past the 32-bit range", [](Store& s) { s.setString("k", "2147483648"); }, asInt(-7)},
      {"text with a space", [](Store& s) { s.setString("k", " 5"); }, asInt(-7)},
      {"text with a tail", [](Store& s) { s.setString("k", "5 coins"); }, asInt(-7)},
      {"empty text", [](Store& s) { s.setString("k", ""); }, asInt(-7)},
      {"a number is not a text", [](Store& s) { s.setInt("k", 4); },
       [](Store& s) { return s.getString("k", "none") == "none"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    store().erase("k");
    store().erase("k.unreadable-1");
    c.write(store());
    EXPECT_TRUE(c.readsAsWritten(store()));
    EXPECT_TRUE(store().has("k")) << "a read never removes the value";
  }
}

TEST_P(StoreTest, AValueThatCannotBeReadIsKeptAsideBeforeItIsWrittenOver) {
  LogCapture log;
  store().setString("Coins", "lots");
  // Read as the default and logged once, however often it is read.
  EXPECT_EQ(store().getInt("Coins", 0), 0);
  EXPECT_EQ(store().getInt("Coins", 0), 0);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_THAT(log.lines()[0], testing::HasSubstr("\"Coins\" holds \"lots\", which is not a whole number"));
  EXPECT_EQ(store().getString("Coins"), "lots") << "left in place";

  // The game writes what it made of the default: the original goes aside first.
  store().setInt("Coins", 2);
  EXPECT_EQ(store().getInt("Coins"), 2);
  EXPECT_EQ(store().getString("Coins.unreadable-1"), "lots");
  EXPECT_TRUE(log.contains("the value of \"Coins\" is kept as \"Coins.unreadable-1\""));

  // The same value again is not copied twice; another one finds the next free name.
  store().setString("Coins", "lots");
  (void)store().getInt("Coins");
  store().setInt("Coins", 3);
  EXPECT_FALSE(store().has("Coins.unreadable-2"));
  store().setString("Coins", "heaps");
  (void)store().getInt("Coins");
  store().erase("Coins");
  EXPECT_EQ(store().getString("Coins.unreadable-2"), "heaps");
  EXPECT_EQ(store().keepAside("Coins"), "") << "nothing to keep";

  // A value read where it converts is no guess: a write replaces it as usual.
  store().setString("level", "4");
  EXPECT_EQ(store().getInt("level"), 4);
  store().setInt("level", 5);
  EXPECT_FALSE(store().has("level.unreadable-1"));
}

TEST_P(StoreTest, ABatchIsReadBackWhileOpenAndNestsInOne) {
  store().setInt("Coins", 500);
  {
    StoreBatch purchase(store());
    store().setInt("Coins", 0);
    {
      StoreBatch record(store());
      store().setString("PlayerData", "bought");
    }
    EXPECT_EQ(store().getInt("Coins", -1), 0);
    EXPECT_EQ(store().getString("PlayerData"), "bought");
    store().erase("PlayerData");
    EXPECT_FALSE(store().has("PlayerData"));
    store().setString("PlayerData", "bought");
  }
  EXPECT_EQ(store().getInt("Coins", -1), 0);
  EXPECT_EQ(store().getString("PlayerData"), "bought");
  EXPECT_EQ(store().waitingChanges(), 0u);
}

TEST_P(StoreTest, ValuesAndKeysComeBackExactly) {
  const int ints[] = {0, -1, INT_MIN, INT_MAX};
  for (int value : ints) {
    store().setInt("int", value);
    EXPECT_EQ(store().getInt("int", 7), value);
  }

  const float floats[] = {0.1f,
                          -2.5e-3f,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (float value : floats) {
    store().setFloat("float", value);
    EXPECT_EQ(store().getFloat("float", 7.0f), value);
  }
  store().setFloat("float", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(store().getFloat("float", 7.0f)));

  // Keys and values are data, never part of a query: quotes and SQL stay plain text.
  const std::string texts[] = {
      "", "'; DROP TABLE kv; --", "line one\nline two", "zero\0byte"s, "Grüße, 車, 🚗", std::string(100000, 'x')};
  for (const auto& text : texts) {
    store().setString(text, text);
    EXPECT_TRUE(store().has(text));
    EXPECT_EQ(store().getString(text, "fallback"), text);
  }
  // The keys are told apart byte for byte.
  EXPECT_FALSE(store().has("zero"));
  EXPECT_FALSE(store().has("'"));
  store().erase("'; DROP TABLE kv; --");
  EXPECT_FALSE(store().has("'; DROP TABLE kv; --"));
  EXPECT_EQ(store().getString(""), "");
  EXPECT_TRUE(store().has(""));
}

// A disk that refuses writes and then takes them again.
TEST(StoreOnABadDay, RefusedChangesAreKeptReadBackAndSavedWhenTheDiskRecovers) {
  test::FlakyStore store;
  LogCapture log;
  store.setInt("Coins", 100);

  store.refusing = true;
  store.setInt("Coins", 102);
  {
    StoreBatch purchase(store);
    store.setInt("Coins", 2);
    store.setString("PlayerData", "bought");
  }
  store.setInt("Coins", 4);
  EXPECT_EQ(store.getInt("Coins"), 4) << "reads come from what waits";
  EXPECT_EQ(store.getString("PlayerData"), "bought");
  EXPECT_EQ(store.waitingChanges(), 2u);
  EXPECT_EQ(std::get<std::int64_t>(*store.onDisk("Coins")), 100);
  EXPECT_EQ(store.takeNotice(), std::optional<std::string>(Store::kCannotSaveNotice));
  EXPECT_EQ(store.takeNotice(), std::nullopt) << "told once a bad spell";
  EXPECT_EQ(log.lines().size(), 3u) << "each refused commit is logged";
  EXPECT_TRUE(log.contains("flaky store: could not write \"Coins\", \"PlayerData\": database or disk is full"));

  store.refusing = false;
  store.setInt("displayPlayerLevel", 3);
  EXPECT_EQ(store.waitingChanges(), 0u);
  EXPECT_EQ(std::get<std::int64_t>(*store.onDisk("Coins")), 4);
  EXPECT_EQ(std::get<std::string>(*store.onDisk("PlayerData")), "bought");
  EXPECT_EQ(std::get<std::int64_t>(*store.onDisk("displayPlayerLevel")), 3);
  EXPECT_TRUE(log.contains("flaky store: saving again; 3 waiting changes saved"));

  // A value that could not be read goes aside in the same commit as the write over it.
  store.setString("isSoundOn", "yes");
  (void)store.getInt("isSoundOn");
  const int saves = store.saves;
  store.setInt("isSoundOn", 1);
  EXPECT_EQ(store.saves, saves + 1);
  EXPECT_EQ(std::get<std::string>(*store.onDisk("isSoundOn.unreadable-1")), "yes");

  // The next bad spell is told again.
  store.refusing = true;
  store.setInt("Coins", 6);
  EXPECT_EQ(store.takeNotice(), std::optional<std::string>(Store::kCannotSaveNotice));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest,
                         testing::Values(StoreMaker{"Memory",
                                                    [](const std::filesystem::path&) { return makeMemoryStore(); }},
                                         StoreMaker{"Sqlite",
                                                    [](const std::filesystem::path& folder) -> std::unique_ptr<Store> {
                                                      std::string error;
                                                      auto store = SqliteStore::open(folder / "progress.db", error);
                                                      EXPECT_EQ(error, "");
                                                      return store;
                                                    }},
                                         // The browser's store, over a shelf of text like its local storage.
                                         StoreMaker{"Text",
                                                    [](const std::filesystem::path&) -> std::unique_ptr<Store> {
                                                      return std::make_unique<TextStore>(makeMemoryShelf());
                                                    }}),
                         [](const testing::TestParamInfo<StoreMaker>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hd
