/*
 * Tints the garage button each frame by looking up the car at the shop's selectionIndex and
 * comparing its price with the balance.
 */
#include "game/garage/BuyButtonLook.h"

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/garage/ShopButtonScript.h"
#include "game/garage/ShopManager.h"

namespace hd {

void BuyButtonLook::onStart() {
  if (auto* image = get<Image>()) enabledColor_ = image->color;
}

void BuyButtonLook::onUpdate() {
  auto* image = get<Image>();
  if (!image || !shop) return;
  // Stays false for an index out of range, an empty slot or a button without a ShopButtonScript,
  // so the button then keeps its enabled colour. A balance equal to the price also counts as
  // enough.
  bool short_ = false;
  const auto& buttons = shop->itemButtons;
  const int i = shop->selectionIndex;
  if (i >= 0 && i < static_cast<int>(buttons.size()) && buttons[static_cast<std::size_t>(i)])
    if (auto* car = buttons[static_cast<std::size_t>(i)]->get<ShopButtonScript>())
      short_ = !car->isUnlocked() && GameManager::of(world()).Coins < car->Price();
  image->color = short_ ? disabledColor : enabledColor_;
}

}  // namespace hd
