// The game killed at every write of the ways on that pay or charge: the next start
// finds the store as before the action or as after it, never in between.
#include <gtest/gtest.h>

#include <array>

#include "engine/store/SqliteStore.h"
#include "game/core/GameManager.h"
#include "support/GameScene.h"
#include "support/KillingDisk.h"
#include "support/TempFolder.h"

using namespace hd;

namespace {

// Coins, the shown level and the template to play next.
using Progress = std::array<int, 3>;

Progress progressIn(Store& store) {
  return {store.getInt("Coins", -1), store.getInt("displayPlayerLevel", -1), store.getInt("lastUnlockedLevel", -1)};
}

TEST(KilledReward, EachWayOnCommitsAllItsKeysOrNone) {
  struct Case {
    const char* what;
    std::function<void(MainMenuScript&)> act;
    Progress after;
  };
  const Case cases[] = {
      {"skip for coins", [](MainMenuScript& flow) { flow.SkipLevelCoins(); }, {70, 4, 4}},
      {"skip by a video", [](MainMenuScript& flow) { flow.skipLevel(); }, {120, 4, 4}},
      {"double coins",
       [](MainMenuScript& flow) {
         GameManager::of(flow.world()).CurrentLevelCoins = 14;
         flow.On2xClaim();
       },
       {134, 3, 3}},
  };
  const Progress before{120, 3, 3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempFolder folder;
    const auto file = folder / "progress.db";
    {
      std::string error;
      auto store = SqliteStore::open(file, error);
      ASSERT_NE(store, nullptr) << error;
      store->setInt("Coins", before[0]);
      store->setInt("displayPlayerLevel", before[1]);
      store->setInt("lastUnlockedLevel", before[2]);
    }
    const int killed = test::killAtEveryWrite(
        file,
        [&](std::unique_ptr<SqliteStore> store, const std::function<void()>& arm) {
          test::GameScene g(0, std::move(store));
          arm();
          c.act(g.flow());
        },
        [&](Store& store, bool finished) {
          const Progress now = progressIn(store);
          EXPECT_TRUE(now == c.after || (!finished && now == before))
              << "coins " << now[0] << ", shown level " << now[1] << ", template " << now[2];
        });
    EXPECT_GT(killed, 0);
  }
}

}  // namespace
