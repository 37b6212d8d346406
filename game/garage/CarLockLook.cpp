/*
 * Matches the lock icon and price label to the car's unlocked state each frame, switching them
 * only when their active flag differs and writing the price only while locked.
 */
#include "game/garage/CarLockLook.h"

#include "engine/scene/Entity.h"
#include "game/garage/ShopButtonScript.h"

namespace hd {

void CarLockLook::onUpdate() {
  auto* car = get<ShopButtonScript>();
  if (!car) return;
  const bool locked = !car->isUnlocked();
  if (lockIcon && lockIcon->activeSelf() != locked) lockIcon->setActive(locked);
  if (!priceText) return;
  if (priceText->entity().activeSelf() != locked) priceText->entity().setActive(locked);
  if (locked) priceText->text = "<sprite name=Coin> " + std::to_string(car->Price());
}

}  // namespace hd
