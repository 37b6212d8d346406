/*
 * Turns each read or write of the player's progress into a store access under a fixed key, with a
 * fallback for a value not yet stored. Coins alone is given an after-write hook, so a balance
 * written to the store by another route would not reach the coins-changed listeners.
 */
#include "game/core/GameManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/GameEvents.h"
#include "sdk/analytics/Analytics.h"

namespace hd {

// The sum is made in 64 bits and clamped before narrowing: 2147483647 plus 1 comes back as
// 2147483647.
int StoredInt::saturatedSum(long long a, long long b) {
  return static_cast<int>(
      std::clamp<long long>(a + b, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int StoredInt::get() const { return world_.store().getInt(key_, fallback_); }

void StoredInt::set(int value) const {
  world_.store().setInt(key_, value);
  // Runs after the store write, so a listener that reads the balance back sees the new value.
  if (afterSet_) afterSet_(value);
}

bool StoredBool::get() const { return world_.store().getInt(key_, fallback_ ? 1 : 0) == 1; }
void StoredBool::set(bool value) const { world_.store().setInt(key_, value ? 1 : 0); }

GameManager::GameManager(World& world)
    : Coins(world, keys::Coins, 0, [&world](int value) { GameEvents::of(world).coinsChanged.emit(value); }),
      playerLevel(world, keys::playerLevel, 1),
      displayPlayerLevel(world, keys::displayPlayerLevel, 1),
      isLevelUpgraded100(world, keys::isLevelUpgraded100, false),
      isSoundOn(world, keys::isSoundOn, true),
      isMusicOn(world, keys::isMusicOn, true),
      isRated(world, keys::isRated, false) {}

GameManager& GameManager::of(World& world) { return world.service<GameManager>(); }

void GameManager::LogEvent(std::string_view eventName) {
  sdk::engineAnalytics().customEvent(eventName);
  Log::info(eventName);
  sdk::secondAnalytics().customEvent(eventName);
}

}  // namespace hd
