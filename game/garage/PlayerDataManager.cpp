#include "game/garage/PlayerDataManager.h"

#include <algorithm>
#include <string>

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

  PlayerData stored;
  std::string error;
  if (!readPlayerDataText(store.getString(kStoreKey), stored, error)) {
    // The unreadable text stays until the next save replaces it.
    Log::errorf("PlayerDataManager: the stored \"{}\" cannot be read ({}); the built-in catalogue is used", kStoreKey,
                error);
    return;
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

void PlayerDataManager::UpdatePlayerData() { world().store().setString(kStoreKey, toJsonText(_PlayerData)); }

}  // namespace hd
