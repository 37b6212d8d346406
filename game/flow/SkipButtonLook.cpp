/*
 * Refreshes the coin-skip button's label and colour every frame from the live price and balance,
 * so neither can go stale; without a flow controller it changes nothing.
 */
#include "game/flow/SkipButtonLook.h"

#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"

namespace hd {

void SkipButtonLook::onStart() {
  // Saved before the first onUpdate, which may already overwrite it with disabledColor.
  if (auto* image = get<Image>()) enabledColor_ = image->color;
  onUpdate();
}

void SkipButtonLook::onUpdate() {
  if (!flow) return;
  const int price = flow->skipCoinPrice;
  if (label) label->text = text + std::to_string(price);
  const int coins = GameManager::of(world()).Coins;
  if (auto* image = get<Image>()) image->color = coins >= price ? enabledColor_ : disabledColor;
}

}  // namespace hd
