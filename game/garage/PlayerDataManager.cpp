#include "game/garage/PlayerDataManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace hd {

void PlayerDataManager::onCreate() {
  if (Instance(world()) && Instance(world()).get() != this) {
    world().destroy(entity());
    return;
  }
  Instance(world()) = this;
  Registered<CarChoice>::in(world()).set(*this);
  world().keepAcrossLoads(entity());
  RetrivePlayerData();
}

void PlayerDataManager::RetrivePlayerData() {
  Store& store = world().store();
  if (!store.has(kStoreKey)) {
    UpdatePlayerData();
    return;
  }

  const std::string text = store.getString(kStoreKey);
  PlayerData stored;
  const StoredRecordReading reading = readStoredPlayerData(text, _PlayerData, stored);
  for (const std::string& conversion : reading.conversions)
    Log::warningf("PlayerDataManager: the stored \"{}\" has {}", kStoreKey, conversion);
  if (!reading.whole()) {
    // What the garage saves next replaces the stored text; it goes aside first, so a
    // record this game could not read is never lost to a guess.
    backupKey_ = store.keepAside(kStoreKey);
    std::string problems;
    for (const std::string& problem : reading.problems) problems += (problems.empty() ? "" : "; ") + problem;
    if (!reading.readable) {
      Log::errorf(
          "PlayerDataManager: the stored \"{}\" cannot be read ({}); the built-in catalogue is used and the "
          "text is kept as \"{}\"",
          kStoreKey, problems, backupKey_);
      return;
    }
    Log::errorf(
        "PlayerDataManager: the stored \"{}\" is read in part ({}: the game's values are used there); the "
        "text is kept as \"{}\"",
        kStoreKey, problems, backupKey_);
  }

  std::vector<CarData>& live = _PlayerData._ShopData.Cars;
  const std::vector<CarData>& kept = stored._ShopData.Cars;
  // The garage's pictures and the player's car templates follow the built-in list, so
  // only its entries have a model to build, whatever the stored list holds.
  const int builtInCount = static_cast<int>(live.size());
  const int builtInIndex = _PlayerData.CurrentPlayerIndex;
  if (kept.size() < live.size()) {
    // Cars added to the game since the record was stored join with their built-in
    // values; the merge reaches the store with the next save.
    std::copy(kept.begin(), kept.end(), live.begin());
    _PlayerData.CurrentPlayerIndex = stored.CurrentPlayerIndex;
  } else {
    _PlayerData = std::move(stored);
  }

  const int index = _PlayerData.CurrentPlayerIndex;
  if (index < 0 || index >= builtInCount) {
    Log::errorf("PlayerDataManager: the stored CurrentPlayerIndex {} is not one of the game's {} cars; car {} is used",
                index, builtInCount, builtInIndex);
    _PlayerData.CurrentPlayerIndex = builtInIndex;
  }
}

void PlayerDataManager::UpdatePlayerData() {
  Store& store = world().store();
  // The copy of a record that was not read whole must exist before the record is
  // replaced; both go in one commit if it has to be made again.
  StoreBatch batch(store);
  if (!backupKey_.empty() && !store.has(backupKey_)) backupKey_ = store.keepAside(kStoreKey);
  backupKey_.clear();
  store.setString(kStoreKey, toJsonText(_PlayerData));
}

}  // namespace hd
