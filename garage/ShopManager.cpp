/*
 * Registers the garage screen when no other is registered, and writes the coin balance into its
 * label if it has one.
 */
#include "garage/ShopManager.h"

#include "game/GameManager.h"

#include <string>

namespace hd {

void ShopManager::onCreate() {
  if (!instance) instance = this;
}

void ShopManager::UpdateCoinsText() {
  if (AvailableCoinsText) AvailableCoinsText->text = "<sprite name=Coin> " + std::to_string(GameManager::Coins.get());
}

}  // namespace hd
