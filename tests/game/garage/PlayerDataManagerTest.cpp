/*
 * Checks how the record of cars is read from the stored text, merged with the catalogue built into
 * the scene, kept alive across scene loads and written back. Most tests use Game, which writes a
 * small scene with the manager first and a probe after it, puts a text into the store before the
 * load and compares records as exact JSON. The probe leaves the index it saw in a static, which
 * shows whether the record was ready when the next object was created. A first start stores the
 * built-in text; after that a load leaves the stored text alone, and UpdatePlayerData replaces it
 * with the live record. The remaining tests load the shipped content or a catalogue that must be
 * refused.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/Registry.h"
#include "game/garage/PlayerDataManager.h"
#include "support/TestWorld.h"

using namespace hd;
using hd::test::TestWorld;

namespace {

// Created after the manager in the scene, like the player's car: notes which car it
// would build.
class IndexProbe : public Component {
 public:
  // Static, because the scene creates the probe and the tests hold no pointer to it. -100 means
  // that no probe was created since the last reset, -1 that one was created while no manager was
  // registered.
  static inline int seen = -100;

 protected:
  // Reads during creation, not in a later frame, so a manager that filled its record afterwards
  // would be caught.
  void onCreate() override {
    const PlayerDataManager* manager = PlayerDataManager::Instance(world()).get();
    seen = manager ? manager->_PlayerData.CurrentPlayerIndex : -1;
  }
};

// Starts on car 1 so a fallback to the starting car is told apart from one to car 0.
constexpr const char* kBuiltIn = R"({"CurrentPlayerIndex":1,"_ShopData":{"Cars":[)"
                                 R"({"CarName":"Hatch","Price":0,"IsUnlocked":true,"IsSelected":false},)"
                                 R"({"CarName":"Taxi","Price":100,"IsUnlocked":true,"IsSelected":true},)"
                                 R"({"CarName":"Coupe","Price":300,"IsUnlocked":false,"IsSelected":false}]}})";

// One run of the game on a small scene: the manager, then an object that reads the
// record when it is created.
class Game {
 public:
  // Prepares the scene but does not load it, so a test can still put a record into the store
  // first.
  Game() {
    // The scene file names the component by this string, so it has to be known before the load.
    Registry::global().add<IndexProbe>("IndexProbe");
    // The static outlives each Game; without the reset the index from an earlier case could pass
    // for this one's.
    IndexProbe::seen = -100;
    tw.write("scenes/index.json", R"({"scenes": ["s"]})");
    // The manager's object stands before the car's, since the probe expects to find the record on
    // creation. The catalogue is spliced in as raw JSON, so it becomes the value of the
    // _PlayerData field.
    tw.write("scenes/s.json", std::string(R"({"objects": [
      {"name": "PlayerData", "components": [{"type": "PlayerDataManager", "_PlayerData": )") +
                                  kBuiltIn + R"(}]},
      {"name": "Car", "components": [{"type": "IndexProbe"}]}
    ]})");
    // Only what the manager writes from here on.
    tw.log().clear();
  }
  // The text has to be stored before the load, because the manager reads it while the scene is
  // being created.
  void loadWithStored(const std::string& text) {
    tw->store().setString("PlayerData", text);
    tw.load("s");
  }
  std::string stored() { return tw->store().getString("PlayerData"); }
  // Valid only after a load has registered a manager; before that there is nothing to dereference.
  PlayerDataManager& manager() { return *PlayerDataManager::Instance(tw.world()); }
  // The whole record as one string, so a single comparison covers every member, the number of cars
  // and their order.
  std::string live() { return toJsonText(manager()._PlayerData); }
  const std::vector<std::string>& log() { return tw.log().lines(); }
  TestWorld tw;
};

TEST(PlayerDataStore, FirstStartStoresTheBuiltInCatalogueAsCompactJson) {
  Game g;
  ASSERT_FALSE(g.tw->store().has("PlayerData"));
  g.tw.load("s");
  // The built-in text has no spaces between members, so equality also fixes the compact form and
  // the order of the members.
  EXPECT_EQ(g.stored(), kBuiltIn);
  EXPECT_EQ(g.live(), kBuiltIn);
  EXPECT_EQ(IndexProbe::seen, 1);
}

// The merge goes by position in the list: a stored car replaces the built-in one at its place,
// built-in cars fill the places the stored list lacks, and stored cars beyond the built-in list
// are kept.
TEST(PlayerDataStore, StoredCatalogueIsMergedWithTheBuiltInOne) {
  struct Case {
    const char* what;
    std::string stored;
    std::string live;
  };
  // In the first case two stored cars meet three built-in ones: Taxi keeps its stored price of 80
  // and stays locked although the built-in one costs 100 and is owned, and Coupe is added at 300.
  // In the last case car B stands at Taxi's place with only a name, yet gets price 0 and locked,
  // not 100 and owned: a member missing from a stored car takes the value of a new record, not the
  // built-in one.
  const Case cases[] = {
      {"shorter: stored cars and index win, the added car comes with its built-in values",
       R"({"CurrentPlayerIndex":0,"_ShopData":{"Cars":[)"
       R"({"CarName":"Hatch","Price":0,"IsUnlocked":true,"IsSelected":true},)"
       R"({"CarName":"Taxi","Price":80,"IsUnlocked":false,"IsSelected":false}]}})",
       R"({"CurrentPlayerIndex":0,"_ShopData":{"Cars":[)"
       R"({"CarName":"Hatch","Price":0,"IsUnlocked":true,"IsSelected":true},)"
       R"({"CarName":"Taxi","Price":80,"IsUnlocked":false,"IsSelected":false},)"
       R"({"CarName":"Coupe","Price":300,"IsUnlocked":false,"IsSelected":false}]}})"},
      {"same length: stored names, prices and flags win",
       R"({"CurrentPlayerIndex":2,"_ShopData":{"Cars":[)"
       R"({"CarName":"Old Hatch","Price":5,"IsUnlocked":true,"IsSelected":false},)"
       R"({"CarName":"Old Taxi","Price":50,"IsUnlocked":false,"IsSelected":false},)"
       R"({"CarName":"Old Coupe","Price":70,"IsUnlocked":true,"IsSelected":true}]}})",
       R"({"CurrentPlayerIndex":2,"_ShopData":{"Cars":[)"
       R"({"CarName":"Old Hatch","Price":5,"IsUnlocked":true,"IsSelected":false},)"
       R"({"CarName":"Old Taxi","Price":50,"IsUnlocked":false,"IsSelected":false},)"
       R"({"CarName":"Old Coupe","Price":70,"IsUnlocked":true,"IsSelected":true}]}})"},
      {"longer: taken whole, the extra car included",
       R"({"CurrentPlayerIndex":0,"_ShopData":{"Cars":[)"
       R"({"CarName":"Hatch","Price":0,"IsUnlocked":true,"IsSelected":true},)"
       R"({"CarName":"Taxi","Price":100,"IsUnlocked":false,"IsSelected":false},)"
       R"({"CarName":"Coupe","Price":300,"IsUnlocked":false,"IsSelected":false},)"
       R"({"CarName":"Van","Price":900,"IsUnlocked":false,"IsSelected":false}]}})",
       R"({"CurrentPlayerIndex":0,"_ShopData":{"Cars":[)"
       R"({"CarName":"Hatch","Price":0,"IsUnlocked":true,"IsSelected":true},)"
       R"({"CarName":"Taxi","Price":100,"IsUnlocked":false,"IsSelected":false},)"
       R"({"CarName":"Coupe","Price":300,"IsUnlocked":false,"IsSelected":false},)"
       R"({"CarName":"Van","Price":900,"IsUnlocked":false,"IsSelected":false}]}})"},
      {"members matched by name: other order, unknown ones ignored, missing ones as a new record",
       R"({"_ShopData":{"Cars":[{"IsSelected":true,"Price":7,"CarName":"A","Colour":"red"},{"CarName":"B"}]},)"
       R"("Extra":1,"CurrentPlayerIndex":0})",
       R"({"CurrentPlayerIndex":0,"_ShopData":{"Cars":[)"
       R"({"CarName":"A","Price":7,"IsUnlocked":false,"IsSelected":true},)"
       R"({"CarName":"B","Price":0,"IsUnlocked":false,"IsSelected":false},)"
       R"({"CarName":"Coupe","Price":300,"IsUnlocked":false,"IsSelected":false}]}})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Game for each case, so the store, the log and the manager carry nothing over.
    Game g;
    g.loadWithStored(c.stored);
    EXPECT_EQ(g.live(), c.live);
    EXPECT_EQ(IndexProbe::seen, g.manager()._PlayerData.CurrentPlayerIndex);
    EXPECT_EQ(g.stored(), c.stored) << "loading writes nothing back";
    // The first moment the merged record reaches the store; until then the player's own text is
    // still there.
    g.manager().UpdatePlayerData();
    EXPECT_EQ(g.stored(), c.live) << "a save writes the whole live record";
    // A merge is silent, even when it adds a car or ignores unknown members.
    EXPECT_TRUE(g.log().empty());
  }
}

// True when some line contains the text, wherever in the line it stands.
bool logHas(Game& g, const std::string& text) {
  for (const std::string& line : g.log())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(PlayerDataStore, UnreadableRecordKeepsTheBuiltInCatalogueAndGoesAsideBeforeTheNextSave) {
  struct Case {
    std::string stored;
    std::string reason;
  };
  // Two kinds of failure with different reasons: a text that breaks off inside the list is not
  // JSON at all, while an array or null is valid JSON but not an object.
  const Case cases[] = {
      {"", "not valid JSON"},
      {R"({"CurrentPlayerIndex":0,"_ShopData":{"Cars":[)", "not valid JSON"},
      {"[]", "the record: expected an object"},
      {"null", "the record: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    Game g;
    g.loadWithStored(c.stored);
    // ASSERT, because the checks below reach through the manager.
    ASSERT_TRUE(PlayerDataManager::Instance(g.tw.world())) << "registered before the load failed";
    EXPECT_EQ(g.live(), kBuiltIn);
    EXPECT_EQ(IndexProbe::seen, 1);
    EXPECT_TRUE(logHas(g, "cannot be read (" + c.reason +
                              "); the built-in catalogue is used and the text is kept as "
                              "\"PlayerData.unreadable-1\""));
    // The order matters for the player's data: loading makes the copy and leaves the original, and
    // only the save puts the built-in catalogue in its place, when the copy already exists.
    EXPECT_EQ(g.stored(), c.stored) << "nothing replaces it before the garage saves";
    // The default is unlike each of the stored texts, so a missing copy cannot pass for a match.
    EXPECT_EQ(g.tw->store().getString("PlayerData.unreadable-1", "(none)"), c.stored);
    g.manager().UpdatePlayerData();
    EXPECT_EQ(g.stored(), kBuiltIn);
    EXPECT_EQ(g.tw->store().getString("PlayerData.unreadable-1", "(none)"), c.stored) << "the copy stays";
  }
}

// Three owned cars, the player driving the third: one member of the wrong type must
// not cost the other two.
TEST(PlayerDataStore, AWrongTypedMemberIsConvertedOrGuessedAloneAndEveryCarIsKept) {
  // Builds a record in which only the index and the third car vary. Both are pasted in as raw
  // text, so a case can supply 2.0 without quotes or a bare 7 where a car belongs.
  const auto record = [](const std::string& index, const std::string& third) {
    return R"({"CurrentPlayerIndex":)" + index + R"(,"_ShopData":{"Cars":[)" +
           R"({"CarName":"Hatch","Price":0,"IsUnlocked":true,"IsSelected":false},)" +
           R"({"CarName":"Taxi","Price":100,"IsUnlocked":true,"IsSelected":false},)" + third + "]}}";
  };
  const std::string driven = R"({"CarName":"Coupe","Price":300,"IsUnlocked":true,"IsSelected":true})";
  // What the player really has. A case that expects this text back must lose nothing.
  const std::string owned = record("2", driven);
  struct Case {
    const char* what;
    std::string stored;
    std::string live;
    bool guessed;  // a copy of the stored text must be kept
  };
  // The first three cases convert without loss: "300" becomes 300, 2.0 becomes 2, and 1 and "true"
  // become true. In the others the value is unusable and the built-in one at the same place steps
  // in: a flag of 2 becomes false, and a bare 7 becomes the locked Coupe at 300. The word "cheap"
  // gives 300 too, which equals the owned record, so there only the kept copy shows that a value
  // was guessed. The index 4294967297 is 2^32 + 1; cut to 32 bits it would be 1, which is also the
  // built-in index, so again the copy tells the difference.
  const Case cases[] = {
      {"a price as text", record("2", R"({"CarName":"Coupe","Price":"300","IsUnlocked":true,"IsSelected":true})"),
       owned, false},
      {"an index as 2.0", record("2.0", driven), owned, false},
      {"flags as 1 and \"true\"", record("2", R"({"CarName":"Coupe","Price":300,"IsUnlocked":1,"IsSelected":"true"})"),
       owned, false},
      {"a price that is no number takes the built-in price",
       record("2", R"({"CarName":"Coupe","Price":"cheap","IsUnlocked":true,"IsSelected":true})"), owned, true},
      {"a flag of 2 takes the built-in flag",
       record("2", R"({"CarName":"Coupe","Price":300,"IsUnlocked":true,"IsSelected":2})"),
       record("2", R"({"CarName":"Coupe","Price":300,"IsUnlocked":true,"IsSelected":false})"), true},
      {"an index past 32 bits takes the built-in index", record("4294967297", driven), record("1", driven), true},
      {"a car that is not an object takes the built-in car", record("2", "7"),
       record("2", R"({"CarName":"Coupe","Price":300,"IsUnlocked":false,"IsSelected":false})"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    g.loadWithStored(c.stored);
    EXPECT_EQ(g.live(), c.live);
    // A copy is kept only when something was guessed. After a conversion the meaning is intact, so
    // a log line is enough.
    EXPECT_EQ(g.tw->store().has("PlayerData.unreadable-1"), c.guessed);
    if (c.guessed) {
      EXPECT_EQ(g.tw->store().getString("PlayerData.unreadable-1"), c.stored);
      EXPECT_TRUE(logHas(g, "is read in part (")) << testing::PrintToString(g.log());
      EXPECT_TRUE(logHas(g, "the text is kept as \"PlayerData.unreadable-1\""));
    } else {
      EXPECT_TRUE(logHas(g, "read as ")) << testing::PrintToString(g.log());
    }
    EXPECT_EQ(g.stored(), c.stored) << "loading writes nothing back";
    g.manager().UpdatePlayerData();
    // The save writes the converted or guessed values in their proper types, so the next load
    // meets an ordinary record.
    EXPECT_EQ(g.stored(), c.live);
  }
}

TEST(PlayerDataStore, StoredIndexWithoutACarFallsBackToTheStartingCar) {
  const std::string hatchTaxiCoupe = R"([{"CarName":"H"},{"CarName":"T"},{"CarName":"C"}])";
  // With three built-in cars the valid indices are 0 to 2. The check runs against that count even
  // when the stored list is shorter, with one car, or longer, with four.
  const std::string cases[] = {
      R"({"CurrentPlayerIndex":3,"_ShopData":{"Cars":)" + hatchTaxiCoupe + "}}",
      R"({"CurrentPlayerIndex":-1,"_ShopData":{"Cars":)" + hatchTaxiCoupe + "}}",
      R"({"CurrentPlayerIndex":-1,"_ShopData":{"Cars":[{"CarName":"H"}]}})",
      // The extra car of a longer record has no model to build.
      R"({"CurrentPlayerIndex":3,"_ShopData":{"Cars":[{"CarName":"H"},{"CarName":"T"},{"CarName":"C"},{"CarName":"V"}]}})",
  };
  for (const std::string& c : cases) {
    SCOPED_TRACE(c);
    Game g;
    g.loadWithStored(c);
    // Car 1 is the index of the built-in catalogue; a fallback to the first car would give 0.
    EXPECT_EQ(g.manager()._PlayerData.CurrentPlayerIndex, 1);
    EXPECT_EQ(IndexProbe::seen, 1);
    EXPECT_EQ(g.manager()._PlayerData._ShopData.Cars[0].CarName, "H") << "the rest of the record is kept";
    // ASSERT, because the next line indexes the log.
    ASSERT_EQ(g.log().size(), 1u);
    EXPECT_NE(g.log()[0].find("is not one of the game's 3 cars; car 1 is used"), std::string::npos) << g.log()[0];
  }

  // An index into a car the shorter record does not know yet is a real car.
  Game g;
  // One stored car is merged up to three, so index 2 means the built-in Coupe. Checking the index
  // before the merge would wrongly reject it.
  g.loadWithStored(R"({"CurrentPlayerIndex":2,"_ShopData":{"Cars":[{"CarName":"H"}]}})");
  EXPECT_EQ(g.manager()._PlayerData.CurrentPlayerIndex, 2);
  EXPECT_TRUE(g.log().empty());
}

TEST(PlayerDataStore, OneManagerAndOneLiveRecordForTheWholeRun) {
  Game g;
  g.tw.load("s");
  g.tw.step();
  Ref<PlayerDataManager> first = PlayerDataManager::Instance(g.tw.world());
  // Taken before the live record is changed, so at the end it shows whether a later load has
  // saved.
  const std::string savedText = g.stored();
  // A change the garage made but has not saved yet.
  g.manager()._PlayerData.CurrentPlayerIndex = 0;
  // Index 0 and an unlocked third car differ from the stored 1 and locked, so a reload from the
  // store would show in the probe as well as in the record.
  g.manager()._PlayerData._ShopData.Cars[2].IsUnlocked = true;

  for (int i = 0; i < 3; ++i) {
    // Reset on each pass; otherwise a load that created no probe would pass with the value from
    // the pass before.
    IndexProbe::seen = -100;
    g.tw->loadScene("s");
    g.tw.step(2);
    EXPECT_EQ(IndexProbe::seen, 0) << "the car of each load reads the live record";
  }
  // The same object, not just an equal record: the manager of the first load outlives all the
  // later ones.
  EXPECT_EQ(PlayerDataManager::Instance(g.tw.world()).get(), first.get());
  EXPECT_EQ(g.tw->findAll<PlayerDataManager>().size(), 1u);
  int managerObjects = 0;
  // The comparison adds 1 for a match and 0 otherwise.
  for (const auto& r : g.tw->roots()) managerObjects += r->name == "PlayerData";
  EXPECT_EQ(managerObjects, 1) << "each later copy removed its whole object";
  EXPECT_TRUE(g.manager()._PlayerData._ShopData.Cars[2].IsUnlocked) << "not reloaded from the store";
  EXPECT_EQ(g.stored(), savedText) << "later copies neither load nor save";
}

// The built-in catalogue is the last fallback, so a mistake in it stops the load instead of being
// guessed around.
TEST(PlayerDataStoreScene, BuiltInCatalogueThatCannotStartIsALoadError) {
  // An empty list has no car to start on, and with one car only index 0 exists. The word "cheap",
  // which in a stored record gives way to the built-in price, has nothing to give way to here.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"CurrentPlayerIndex":0,"_ShopData":{"Cars":[]}})", "at least one car"},
      {R"({"CurrentPlayerIndex":1,"_ShopData":{"Cars":[{"CarName":"A"}]}})", "CurrentPlayerIndex 1 is not one of"},
      {R"({"CurrentPlayerIndex":0,"_ShopData":{"Cars":[{"Price":"cheap"}]}})", "_ShopData.Cars[0].Price"},
  };
  for (const auto& [catalogue, reason] : cases) {
    SCOPED_TRACE(catalogue);
    TestWorld tw;
    tw.write("scenes/s.json", std::string(R"({"objects": [{"name": "PlayerData", "components": [)"
                                          R"({"type": "PlayerDataManager", "_PlayerData": )") +
                                  catalogue + "}]}]}");
    std::string error;
    EXPECT_FALSE(tw->loadSceneNow("s", &error));
    // The message has to name both the field and the reason, so whoever edits the scene can find
    // the entry.
    EXPECT_NE(error.find("field '_PlayerData'"), std::string::npos) << error;
    EXPECT_NE(error.find(reason), std::string::npos) << error;
  }
}

TEST(PlayerDataStoreScene, ShippedCatalogueComesFirstAndStartsOnAnOwnedCar) {
  auto tw = TestWorld::withShippedContent();
  tw->load("game");
  ASSERT_FALSE((*tw)->roots().empty());
  // The first root holds the manager, so objects created after it can read the record.
  EXPECT_NE((*tw)->roots().front()->get<PlayerDataManager>(), nullptr) << "created before everything else";
  ASSERT_TRUE(PlayerDataManager::Instance(tw->world()));
  const PlayerData& data = PlayerDataManager::Instance(tw->world())->_PlayerData;
  const auto& cars = data._ShopData.Cars;
  // ASSERT, because the checks below index the first car.
  ASSERT_GE(cars.size(), 8u);
  EXPECT_EQ(data.CurrentPlayerIndex, 0);
  EXPECT_TRUE(cars[0].IsUnlocked && cars[0].IsSelected);
  EXPECT_EQ(cars[0].Price, 0);
  std::set<std::string> names;
  for (std::size_t i = 1; i < cars.size(); ++i) {
    // Strictly rising from the first car's 0, so every later car costs something.
    EXPECT_GT(cars[i].Price, cars[i - 1].Price) << cars[i].CarName;
    EXPECT_FALSE(cars[i].IsUnlocked || cars[i].IsSelected) << cars[i].CarName;
  }
  // insert().second is false for a name already in the set, so this rejects empty names and
  // duplicates alike.
  for (const auto& car : cars) EXPECT_TRUE(!car.CarName.empty() && names.insert(car.CarName).second) << car.CarName;
  // Nothing was stored before this load, so the first start must have written the catalogue.
  EXPECT_EQ((*tw)->store().getString("PlayerData"), toJsonText(data));
}

}  // namespace

namespace {

// A player from before the two newest cars: their six-car record keeps what they own
// and drive, and the garage's new cars come to them locked, at their built-in prices.
TEST(PlayerDataStoreScene, ASixCarPlayerGetsTheNewCarsByTheMerge) {
  auto tw = TestWorld::withShippedContent();
  const std::string six = R"({"CurrentPlayerIndex":3,"_ShopData":{"Cars":[)"
                          R"({"CarName":"Hatchback","Price":0,"IsUnlocked":true,"IsSelected":false},)"
                          R"({"CarName":"City Taxi","Price":500,"IsUnlocked":true,"IsSelected":false},)"
                          R"({"CarName":"Pickup","Price":1000,"IsUnlocked":false,"IsSelected":false},)"
                          R"({"CarName":"Police Cruiser","Price":2000,"IsUnlocked":true,"IsSelected":true},)"
                          R"({"CarName":"Sports Coupe","Price":3500,"IsUnlocked":false,"IsSelected":false},)"
                          R"({"CarName":"Supercar","Price":5000,"IsUnlocked":false,"IsSelected":false}]}})";
  // Stored before the scene is loaded, as for a player who comes back.
  tw->world().store().setString("PlayerData", six);
  tw->load("game");
  const PlayerData& data = PlayerDataManager::Instance(tw->world())->_PlayerData;
  const auto& cars = data._ShopData.Cars;
  ASSERT_EQ(cars.size(), 8u);
  EXPECT_EQ(data.CurrentPlayerIndex, 3);
  // Ownership and the driven car are taken from the stored text; a new catalogue has only car 0
  // unlocked.
  EXPECT_TRUE(cars[1].IsUnlocked && cars[3].IsUnlocked && cars[3].IsSelected);
  for (std::size_t i = 6; i < 8; ++i) {
    EXPECT_FALSE(cars[i].IsUnlocked || cars[i].IsSelected) << i;
    // Car 6 is compared with the stored Supercar at 5000, so the first added car must cost more
    // than that and the second more again.
    EXPECT_GT(cars[i].Price, cars[i - 1].Price) << i;
  }
  EXPECT_EQ(tw->world().store().getString("PlayerData"), six) << "the merge is written with the next save, not on load";
}

}  // namespace
