// The Store contract, run against both stores the engine has: what passes for the
// memory store in tests must hold for the file the game ships with.
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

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

TEST_P(StoreTest, ReadingAsAnotherTypeGivesTheFallback) {
  store().setInt("level", 4);
  EXPECT_EQ(store().getFloat("level", -1.0f), -1.0f);
  EXPECT_EQ(store().getString("level", "none"), "none");
  EXPECT_TRUE(store().has("level"));

  // Writing with another type replaces the type as well.
  store().setString("level", "4");
  EXPECT_EQ(store().getInt("level", -1), -1);
  EXPECT_EQ(store().getString("level"), "4");
  store().setFloat("level", 4.0f);
  EXPECT_EQ(store().getString("level", "none"), "none");
  EXPECT_EQ(store().getFloat("level"), 4.0f);
}

TEST_P(StoreTest, ValuesAndKeysComeBackExactly) {
  const int ints[] = {0, -1, INT_MIN, INT_MAX};
  for (int value : ints) {
    store().setInt("int", value);
    EXPECT_EQ(store().getInt("int", 7), value);
  }

  const float floats[] = {0.1f, -2.5e-3f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
  for (float value : floats) {
    store().setFloat("float", value);
    EXPECT_EQ(store().getFloat("float", 7.0f), value);
  }
  store().setFloat("float", std::numeric_limits<float>::quiet_NaN());
  EXPECT_TRUE(std::isnan(store().getFloat("float", 7.0f)));

  // Keys and values are data, never part of a query: quotes and SQL stay plain text.
  const std::string texts[] = {"",
                               "'; DROP TABLE kv; --",
                               "line one\nline two",
                               "zero\0byte"s,
                               "Grüße, 車, 🚗",
                               std::string(100000, 'x')};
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

INSTANTIATE_TEST_SUITE_P(
    Stores, StoreTest,
    testing::Values(StoreMaker{"Memory", [](const std::filesystem::path&) { return makeMemoryStore(); }},
                    StoreMaker{"Sqlite",
                               [](const std::filesystem::path& folder) -> std::unique_ptr<Store> {
                                 std::string error;
                                 auto store = SqliteStore::open(folder / "progress.db", error);
                                 EXPECT_EQ(error, "");
                                 return store;
                               }}),
    [](const testing::TestParamInfo<StoreMaker>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace hd
