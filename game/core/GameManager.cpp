#include "game/core/GameManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "game/flow/MainMenuScript.h"
#include "game/garage/ShopManager.h"
#include "sdk/analytics/Analytics.h"

#include <string>

namespace hd {

namespace {
Store& store() { return World::current().store(); }
}  // namespace

int StoredInt::get() const { return store().getInt(key_, fallback_); }

void StoredInt::set(int value) const {
  store().setInt(key_, value);
  if (afterSet_) afterSet_(value);
}

bool StoredBool::get() const { return store().getInt(key_, fallback_ ? 1 : 0) == 1; }
void StoredBool::set(bool value) const { store().setInt(key_, value ? 1 : 0); }

void GameManager::onCoinsSet(int) {
  // The label shows what the store holds, read back after the write.
  if (MainMenuScript* menu = MainMenuScript::instance.get())
    if (Label* label = menu->cointxt.get()) label->text = std::to_string(Coins.get());
  if (ShopManager* shop = ShopManager::instance.get()) shop->UpdateCoinsText();
}

void GameManager::LogEvent(std::string_view eventName) {
  sdk::engineAnalytics().customEvent(eventName);
  Log::info(eventName);
  sdk::secondAnalytics().customEvent(eventName);
}

void GameManager::resetRunState() {
  CurrentLevelCoins = 0;
  adCount = 0;
  isGameStart = isGameComplete = isGameOver = isUnrated = false;
}

}  // namespace hd
