// The browser's store: the whole progress in one item of text, so what belongs
// together is written together, and a document it cannot read is never written over.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/store/TextStore.h"

namespace hd {
namespace {

// A shelf whose items the test can look into and spoil, and that refuses writes while
// `full` is set, the way local storage does when its quota is used up.
struct ShelfState {
  std::map<std::string, std::string> items;
  int writes = 0;
  bool full = false;
};

class Shelf final : public TextShelf {
 public:
  explicit Shelf(ShelfState& state) : state_(state) {}
  [[nodiscard]] std::optional<std::string> read(const std::string& item) const override {
    const auto it = state_.items.find(item);
    if (it == state_.items.end()) return std::nullopt;
    return it->second;
  }
  bool write(const std::string& item, const std::string& text, std::string& why) override {
    if (state_.full) {
      why = "QuotaExceededError";
      return false;
    }
    ++state_.writes;
    state_.items[item] = text;
    return true;
  }
  [[nodiscard]] std::string name() const override { return "test shelf"; }

 private:
  ShelfState& state_;
};

nlohmann::json saved(const ShelfState& shelf) { return nlohmann::json::parse(shelf.items.at(TextStore::kItem)); }

TEST(TextStoreTest, ABatchIsOneWriteAndAReopenedStoreReadsEveryTypeBack) {
  ShelfState shelf;
  {
    TextStore store(std::make_unique<Shelf>(shelf));
    StoreBatch purchase(store);
    store.setInt("Coins", 150);
    store.setFloat("volume", 0.25f);
    store.setString("PlayerData", R"({"cars": [0, 2]})");
  }
  EXPECT_EQ(shelf.writes, 1) << "the coins and the car land together";
  EXPECT_EQ(saved(shelf)["Coins"], "i:150");

  TextStore again(std::make_unique<Shelf>(shelf));
  EXPECT_EQ(again.getInt("Coins"), 150);
  EXPECT_EQ(again.getFloat("volume"), 0.25f);
  EXPECT_EQ(again.getString("PlayerData"), R"({"cars": [0, 2]})");
}

TEST(TextStoreTest, ARefusedWriteWaitsAndLandsWhenThereIsRoomAgain) {
  LogCapture log;
  ShelfState shelf;
  TextStore store(std::make_unique<Shelf>(shelf));
  store.setInt("Coins", 10);
  shelf.full = true;
  store.setInt("Coins", 12);
  EXPECT_EQ(store.getInt("Coins"), 12) << "the game goes on with what it earned";
  EXPECT_EQ(saved(shelf)["Coins"], "i:10") << "and it is not taken for saved";
  EXPECT_EQ(store.waitingChanges(), 1u);
  EXPECT_TRUE(log.contains("QuotaExceededError"));
  shelf.full = false;
  store.setInt("Level", 3);
  EXPECT_EQ(saved(shelf)["Coins"], "i:12");
  EXPECT_EQ(store.waitingChanges(), 0u);
}

TEST(TextStoreTest, ADocumentItCannotReadIsKeptAsideNotWrittenOver) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"cut short", R"({"Coins": "i:1)"},
      {"not an object", "[1, 2]"},
      {"a value not of ours", R"({"Coins": 12})"},
      {"a number that is not one", R"({"Coins": "i:12x"})"},
  };
  for (const auto& c : cases) {
    LogCapture log;
    ShelfState shelf;
    shelf.items[TextStore::kItem] = c.text;
    TextStore store(std::make_unique<Shelf>(shelf));
    EXPECT_FALSE(store.has("Coins")) << c.name;
    EXPECT_EQ(shelf.items.at(TextStore::kAsideItem), c.text) << c.name;
    EXPECT_TRUE(log.contains("cannot be read")) << c.name;
    store.setInt("Coins", 2);
    EXPECT_EQ(saved(shelf)["Coins"], "i:2") << c.name;
  }

  // With no room to keep it aside, nothing is saved over it.
  ShelfState shelf;
  shelf.items[TextStore::kItem] = "garbage";
  shelf.full = true;
  TextStore store(std::make_unique<Shelf>(shelf));
  shelf.full = false;
  store.setInt("Coins", 2);
  EXPECT_EQ(shelf.items.at(TextStore::kItem), "garbage");
  EXPECT_EQ(store.getInt("Coins"), 2);
}

}  // namespace
}  // namespace hd
