/*
 * Runs the garage as a view over the record that PlayerDataManager owns. The first onEnable builds
 * the buttons and the preview; from then on selectionIndex, the car on view, ties the parts
 * together: a tap sets it, and the price, the purchase and the choice work on the entry it names.
 * The driven car is a separate index in the record, which chooseCar moves to the car on view.
 * Edits are made in memory and reach the store through saveRecord, so a change must be followed by
 * a save.
 */
#include "game/garage/ShopManager.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "game/core/GameEvents.h"
#include "game/core/GameManager.h"
#include "game/core/LevelFlow.h"
#include "game/core/PriceButtonLook.h"
#include "game/garage/PlayerDataManager.h"
#include "game/garage/ShopButtonScript.h"

namespace hd {

namespace {
// Points into the manager's own record, so writes through it change the live data. It is null
// while no manager is registered, and callers then fall back to zero, null or doing nothing.
PlayerData* liveRecord(World& world) {
  PlayerDataManager* manager = PlayerDataManager::Instance(world).get();
  return manager ? &manager->_PlayerData : nullptr;
}

void saveRecord(World& world) {
  if (PlayerDataManager* manager = PlayerDataManager::Instance(world).get()) manager->UpdatePlayerData();
}
}  // namespace

void ShopManager::onCreate() {
  // A garage destroyed with an earlier scene load reads as none.
  if (!instance(world())) {
    instance(world()) = this;
    // The registered garage's balance follows every write of the coins.
    GameEvents::of(world()).coinsChanged.subscribe(*this, &ShopManager::onCoinsChanged);
  }
  checkLists();
}

void ShopManager::onEnable() {
  if (!built_) {
    built_ = true;
    // The index comes first: SpawnItems colours each button by comparing it with selectionIndex,
    // and Spawn3dCar builds the model it names. Later showings skip this block, so the car last on
    // view stays there.
    selectionIndex = PlayerIndex();
    SpawnItems();
    Spawn3dCar();
  }
  UpdateCoinsText();
  showPriceOnView();
}

void ShopManager::checkLists() {
  const PlayerData* record = liveRecord(world());
  const std::size_t cars = record ? record->_ShopData.Cars.size() : 0;
  if (cars == PlayerPrefebImages.size() && cars == playerprefebs.size()) return;
  // A content mistake: show the cars that are complete rather than index past a list.
  Log::errorf("garage '{}': the catalogue has {} cars, {} pictures and {} preview models; showing the first {}",
              entity().path(), cars, PlayerPrefebImages.size(), playerprefebs.size(), carCount());
}

int ShopManager::carCount() const {
  const PlayerData* record = liveRecord(world());
  if (!record) return 0;
  // The shortest list decides: 6 catalogue entries, 5 pictures and 6 models give 5 cars, so an
  // index below this count is valid in all three.
  const std::size_t n = std::min({record->_ShopData.Cars.size(), PlayerPrefebImages.size(), playerprefebs.size()});
  return static_cast<int>(n);
}

CarData* ShopManager::car(int index) const {
  PlayerData* record = liveRecord(world());
  // Bounded by the catalogue alone, not by carCount, so an entry without a picture or a model can
  // still be read and changed.
  if (!record || index < 0 || index >= static_cast<int>(record->_ShopData.Cars.size())) return nullptr;
  return &record->_ShopData.Cars[static_cast<std::size_t>(index)];
}

int ShopManager::PlayerIndex() const {
  const PlayerData* record = liveRecord(world());
  return record ? record->CurrentPlayerIndex : 0;
}

void ShopManager::setPlayerIndex(int index) {
  if (PlayerData* record = liveRecord(world())) record->CurrentPlayerIndex = index;
}

void ShopManager::SpawnItems() {
  if (!displayItemCar || !Content) {
    Log::errorf("garage '{}' has no car button template or no list to put the buttons in", entity().path());
    return;
  }
  const int count = carCount();
  for (int i = 0; i < count; ++i) {
    Entity* button = world().spawn(*displayItemCar, Content.get());
    if (!button) continue;
    if (auto* script = button->get<ShopButtonScript>()) {
      if (script->displayImage) script->displayImage->sprite = PlayerPrefebImages[static_cast<std::size_t>(i)];
      // Must precede SetColorState below, which finds the car's entry through this index.
      script->index = i;
    } else {
      Log::errorf("the garage's car button '{}' has no ShopButtonScript", button->name);
    }
    itemButtons.emplace_back(button);
    // Coloured now, so the list does not show the template's colours for a frame.
    if (auto* script = button->get<ShopButtonScript>()) script->SetColorState();
  }
}

void ShopManager::Spawn3dCar() {
  if (!carContent) {
    Log::errorf("garage '{}' has no anchor for the car on view", entity().path());
    return;
  }
  // The old preview is removed before the index is checked, so a car without a model leaves the
  // stand empty instead of showing the previous car.
  for (const auto& child : carContent->children()) world().destroy(*child);
  const int index = selectionIndex;
  if (index < 0 || index >= static_cast<int>(playerprefebs.size()) || !playerprefebs[static_cast<std::size_t>(index)]) {
    Log::errorf("garage '{}': car {} has no preview model ({} listed)", entity().path(), index, playerprefebs.size());
    return;
  }
  const Template& model = *playerprefebs[static_cast<std::size_t>(index)];
  if (Entity* copy = world().spawn(model, carContent.get(), carContent->transform().position(), Quat::identity())) {
    copy->transform().setLocalPosition({0, 0, 0});
    copy->transform().setRotation(Quat::identity());
  }
}

void ShopManager::updateColor() {
  for (const auto& button : itemButtons)
    if (button)
      if (auto* script = button->get<ShopButtonScript>()) script->SetColorState();
  // Runs after callers have changed ownership or selection, so the price and the save below both
  // take the new state.
  showPriceOnView();
  saveRecord(world());
}

void ShopManager::showPriceOnView() {
  PriceButtonLook* look = SelectButton ? SelectButton->get<PriceButtonLook>() : nullptr;
  if (!look) return;
  const CarData* c = car(selectionIndex);
  // A locked car priced 3000 passes 3000. An owned car, or an index with no entry, passes no
  // value, which differs from a locked car priced 0.
  look->setPrice(c && !c->IsUnlocked ? std::optional<int>(c->Price) : std::nullopt);
}

void ShopManager::UpdateCoinsText() {
  if (AvailableCoinsText)
    AvailableCoinsText->text = "<sprite name=Coin> " + std::to_string(GameManager::of(world()).Coins.get());
}

void ShopManager::BuyCar() {
  CarData* c = car(selectionIndex);
  if (!c) {
    Log::errorf("garage '{}': car {} is not in the catalogue", entity().path(), selectionIndex);
    return;
  }
  if (c->IsUnlocked) {
    // Pressing the button for the car already chosen changes nothing and saves nothing.
    if (!c->IsSelected) chooseCar();
    return;
  }
  if (c->Price < 0) {
    // Only a damaged record holds one; selling at it would pay the player.
    Log::errorf("garage '{}': car {} has the price {}; it is not sold", entity().path(), selectionIndex, c->Price);
    return;
  }
  // A balance equal to the price is enough: 500 coins buy a car at 500 and leave 0.
  if (GameManager::of(world()).Coins < c->Price) {
    if (LevelFlow* flow = LevelFlow::of(world())) flow->showToast("Insufficient Coins!", 2.5f);
    return;
  }
  // The coins and the record with the car owned and chosen reach the store in one
  // commit: a game killed halfway keeps either the coins or the car, never neither.
  StoreBatch purchase(world().store());
  // Unlocked before chooseCar runs, because its recolouring and price display read this flag and
  // its save stores it.
  c->IsUnlocked = true;
  GameManager::of(world()).Coins -= c->Price;
  // Only the registered garage is subscribed to coin changes, so this call keeps the balance right
  // in a garage that is not.
  UpdateCoinsText();
  chooseCar();
  if (buyParticles) buyParticles->play();
}

void ShopManager::chooseCar() {
  setPlayerIndex(selectionIndex);
  // The button stays disabled until a tap on another car's button sets it again in OnClickThis.
  if (SelectButton) SelectButton->interactable = false;
  if (RequirementText) RequirementText->text = "Selected";
  // Clearing every entry before marking one leaves a single car selected: going from car 0 to car
  // 2 clears 0, then sets 2, and any stray extra flag in the record goes too.
  if (PlayerData* record = liveRecord(world()))
    for (CarData& entry : record->_ShopData.Cars) entry.IsSelected = false;

  ShopButtonScript* button = nullptr;
  if (selectionIndex >= 0 && selectionIndex < static_cast<int>(itemButtons.size()))
    if (Entity* e = itemButtons[static_cast<std::size_t>(selectionIndex)].get()) button = e->get<ShopButtonScript>();
  if (button)
    button->setSelected(true);
  else if (CarData* c = car(selectionIndex))
    c->IsSelected = true;  // a car without a button still keeps the record whole

  updateColor();
  saveRecord(world());
  // Sent last, so listeners that read the record find the new index and flags already in place.
  GameEvents::of(world()).carChosen.emit(selectionIndex);  // the player's car shows the new model
}

}  // namespace hd
