/*
 * Repaints a priced button when its price, the balance or its active state changes. Each route
 * ends in repaint, which reads the balance afresh instead of using the event's value.
 */
#include "game/core/PriceButtonLook.h"

#include "engine/scene/Entity.h"
#include "engine/ui/Image.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"

namespace hd {

void PriceButtonLook::onCreate() {
  GameEvents::of(world()).coinsChanged.subscribe(*this, &PriceButtonLook::onCoinsChanged);
}

// The balance may have moved while the button was off or not yet made.
void PriceButtonLook::onEnable() { repaint(); }

void PriceButtonLook::setPrice(std::optional<int> price) {
  price_ = price;
  repaint();
}

bool PriceButtonLook::affordable() const { return !price_ || GameManager::of(world()).Coins >= *price_; }

void PriceButtonLook::repaint() {
  if (label && price_) label->text = text + std::to_string(*price_);
  auto* image = get<Image>();
  if (!image) return;
  // Taken only once, because a later read could pick up disabledColor as the normal look.
  if (!enabledColor_) enabledColor_ = image->color;
  image->color = affordable() ? *enabledColor_ : disabledColor;
}

}  // namespace hd
