#pragma once
// Owns the live player data record for the whole run. The first manager registers,
// survives scene loads and loads the stored record when it is created, so objects
// created after it in the scene (the player's car) can already read the selected car;
// the copies that later loads bring remove their own object.
#include "engine/scene/Component.h"
#include "game/core/CarChoice.h"
#include "game/core/Registered.h"
#include "game/garage/PlayerData.h"

namespace hd {

class PlayerDataManager : public Component, public CarChoice {
 public:
  // The registered one in this world (see the rule where it registers).
  static Ref<PlayerDataManager>& Instance(World& world) { return instanceIn<PlayerDataManager>(world); }
  static constexpr const char* kStoreKey = "PlayerData";

  // Before loading: the built-in catalogue from the scene.
  PlayerData _PlayerData;

  // Takes the stored record into _PlayerData, keeping built-in cars the stored
  // catalogue does not know yet. Nothing stored yet: stores the built-in one. A
  // stored record is read member by member; when any of it had to be guessed, the
  // stored text is first kept aside under a key of its own (named in the log).
  void RetrivePlayerData();
  // Writes the whole live record over the stored one.
  void UpdatePlayerData();

  int chosenCarIndex() const override { return _PlayerData.CurrentPlayerIndex; }

 protected:
  void onCreate() override;

 private:
  // Where the stored text went when it was not read whole, until the next save.
  std::string backupKey_;
};

}  // namespace hd
