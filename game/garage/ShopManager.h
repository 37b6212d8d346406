#pragma once
// The garage screen: one button per car, the car on view turning on its stand, the
// balance, and the select/buy button. Every car's state lives in the player data
// record; the garage changes it in place and has the manager save it.
//
// The screen builds itself the first time it is shown (the buttons and the preview of
// the driven car) and keeps them while it is hidden and shown again; each showing
// refreshes the balance.
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/math/Vec3.h"
#include "engine/render/Particles.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/core/Registered.h"

namespace hd {

struct CarData;

class ShopManager : public Component {
 public:
  // The registered one in this world (see the rule where it registers).
  static Ref<ShopManager>& instance(World& world) { return instanceIn<ShopManager>(world); }

  Ref<Button> SelectButton;
  Ref<Label> RequirementText;
  Ref<Entity> Content;
  Ref<Template> displayItemCar;
  Ref<Entity> carContent;
  Ref<Label> AvailableCoinsText;
  Ref<Particles> buyParticles;
  std::vector<Ref<Entity>> itemButtons;
  int selectionIndex = 0;
  std::vector<Ref<Template>> playerprefebs;
  std::vector<Ref<Sprite>> PlayerPrefebImages;
  Color selectedColor{0.35f, 0.8f, 0.45f, 1};
  Color UnLockColor{1, 1, 1, 1};
  Color LockColor{0.55f, 0.57f, 0.62f, 1};

  // The live record's CurrentPlayerIndex; neither reading nor writing saves.
  [[nodiscard]] int PlayerIndex() const;
  void setPlayerIndex(int index);

  void SpawnItems();
  void Spawn3dCar();
  // Recolours every car button, then saves the record.
  void updateColor();
  // Shows the balance with the coin icon before it.
  void UpdateCoinsText();
  void onCoinsChanged(int) { UpdateCoinsText(); }
  // The select/buy button: chooses an owned car, or buys the car on view.
  void BuyCar();
  // Tells the select/buy button's look what the car on view costs: its price while it
  // is locked, nothing once owned. Every recolour does it, as does every showing.
  void showPriceOnView();

  // How many cars the garage can show: those that have a catalogue entry, a picture
  // and a preview model alike.
  [[nodiscard]] int carCount() const;
  // The live catalogue entry `index`, or null when there is none.
  [[nodiscard]] CarData* car(int index) const;

 protected:
  void onCreate() override;
  void onEnable() override;

 private:
  void chooseCar();
  void checkLists();
  bool built_ = false;
};

}  // namespace hd
