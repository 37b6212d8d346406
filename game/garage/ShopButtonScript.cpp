/*
 * Each button keeps an index instead of a copy of its car and looks the entry up through the
 * garage on every call, so it shows and edits the same live record as the garage. A tap moves the
 * garage's selectionIndex, rebuilds the preview, sets the label of the select/buy button, then has
 * the garage recolour its buttons and save.
 */
#include "game/garage/ShopButtonScript.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"
#include "game/garage/PlayerData.h"
#include "game/garage/ShopManager.h"

namespace hd {

ShopManager* ShopButtonScript::garage() const {
  // The garage the button was made under; the registered one for a button kept elsewhere.
  if (ShopManager* shop = entity().findInParents<ShopManager>()) return shop;
  return ShopManager::instance(world()).get();
}

int ShopButtonScript::Price() const {
  const ShopManager* shop = garage();
  const CarData* c = shop ? shop->car(index) : nullptr;
  return c ? c->Price : 0;
}

void ShopButtonScript::setPrice(int price) {
  const ShopManager* shop = garage();
  if (CarData* c = shop ? shop->car(index) : nullptr) c->Price = price;
}

bool ShopButtonScript::isUnlocked() const {
  const ShopManager* shop = garage();
  const CarData* c = shop ? shop->car(index) : nullptr;
  return c && c->IsUnlocked;
}

void ShopButtonScript::setUnlocked(bool unlocked) {
  const ShopManager* shop = garage();
  if (CarData* c = shop ? shop->car(index) : nullptr) c->IsUnlocked = unlocked;
}

bool ShopButtonScript::isSelected() const {
  const ShopManager* shop = garage();
  const CarData* c = shop ? shop->car(index) : nullptr;
  return c && c->IsSelected;
}

void ShopButtonScript::setSelected(bool selected) {
  const ShopManager* shop = garage();
  if (CarData* c = shop ? shop->car(index) : nullptr) c->IsSelected = selected;
}

void ShopButtonScript::onStart() {
  // One finger is enough for the menus and the drive; a second one only confuses taps.
  world().input().setMultiTouch(false);
  SetColorState();
}

void ShopButtonScript::SetColorState() {
  const ShopManager* shop = garage();
  if (!shop) return;
  Image* background = get<Image>();
  const bool owned = isUnlocked();
  if (background) background->color = owned ? shop->UnLockColor : shop->LockColor;
  if (displayImage) displayImage->color = owned ? activeColor : deactiveColor;
  // Later assignments win. An owned car that is both chosen and on view ends in
  // CurrentSelectColor, and falls back to selectedColor once another car is tapped. The picture
  // depends on ownership alone.
  if (background && isSelected()) background->color = shop->selectedColor;
  if (background && index == shop->selectionIndex) background->color = CurrentSelectColor;
}

void ShopButtonScript::OnClickThis() {
  ShopManager* shop = garage();
  if (!shop) {
    Log::errorf("car button '{}' has no garage", entity().path());
    return;
  }
  if (index == shop->selectionIndex) return;
  // Set before the calls below, since Spawn3dCar picks its model by this index and updateColor
  // compares each button with it.
  shop->selectionIndex = index;
  shop->Spawn3dCar();

  const bool owned = isUnlocked();
  const bool selected = isSelected();
  std::string label;
  bool enabled = true;
  if (owned && !selected) {
    label = "Select";
  } else if (owned) {
    label = "Selected";
    enabled = false;
  } else {
    // A locked car priced 5000 reads as the coin icon and 5000. The button stays enabled even when
    // the balance is too low, because BuyCar checks the coins and answers with a toast.
    label = "<sprite name=Coin> " + std::to_string(Price());
  }
  if (shop->RequirementText) shop->RequirementText->text = label;
  if (shop->SelectButton) shop->SelectButton->interactable = enabled;
  shop->updateColor();
}

}  // namespace hd
