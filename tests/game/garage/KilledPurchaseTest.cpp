// The game killed at every write of a purchase: the next start finds the coins or the
// car, never the coins gone and the car still locked.
#include <gtest/gtest.h>

#include "engine/store/SqliteStore.h"
#include "engine/ui/Button.h"
#include "game/garage/PlayerData.h"
#include "game/garage/ShopManager.h"
#include "support/GameScene.h"
#include "support/KillingDisk.h"
#include "support/TempFolder.h"

using namespace hd;

namespace {

// Runs the same purchase repeatedly, cut off at a different write each time, and inspects the file
// left behind.
TEST(KilledPurchase, LeavesTheCoinsOrTheCarNeverNeither) {
  test::TempFolder folder;
  const auto file = folder / "progress.db";
  {
    // The inner block ends the store's life, so this handle on the file is gone before the
    // purchase runs open it.
    std::string error;
    auto store = SqliteStore::open(file, error);
    ASSERT_NE(store, nullptr) << error;
    store->setInt("Coins", 500);
  }
  // Car 1 of the shipped garage costs 500.
  const int killed = test::killAtEveryWrite(
      file,
      [](std::unique_ptr<SqliteStore> store, const std::function<void()>& arm) {
        test::GameScene g(1, std::move(store));
        g.world().find("Canvas/MainPanel/GarageButton")->get<Button>()->click();
        g.tw().step();
        ShopManager& shop = *g.world().find("Canvas/GaragePanel")->get<ShopManager>();
        shop.itemButtons.at(1)->get<Button>()->click();
        // Called only once the garage is open and car 1 is on view, because tapping another car
        // saves too; from here on the writes belong to the purchase.
        arm();
        shop.SelectButton->click();
      },
      [](Store& store, bool finished) {
        PlayerData record;
        std::string error;
        ASSERT_TRUE(readPlayerDataText(store.getString("PlayerData"), record, error)) << error;
        ASSERT_GE(record._ShopData.Cars.size(), 2u);
        const CarData& taxi = record._ShopData.Cars[1];
        const int coins = store.getInt("Coins", -1);
        // The facts are judged together: 500 coins with car 1 locked and car 0 driven, or 0 coins
        // with car 1 owned, selected and driven. A mix such as 0 coins and a locked car matches
        // neither.
        const bool before = coins == 500 && !taxi.IsUnlocked && record.CurrentPlayerIndex == 0;
        const bool after = coins == 0 && taxi.IsUnlocked && taxi.IsSelected && record.CurrentPlayerIndex == 1;
        // A run that got to its end must show the finished purchase; an interrupted one may show
        // either state.
        EXPECT_TRUE(finished ? after : before || after)
            << "coins " << coins << ", car 1 " << (taxi.IsUnlocked ? "owned" : "locked") << ", driving car "
            << record.CurrentPlayerIndex;
      });
  // With no kill at all the checks above would say nothing about interrupted writes.
  EXPECT_GT(killed, 0) << "the purchase wrote nothing";
}

}  // namespace
