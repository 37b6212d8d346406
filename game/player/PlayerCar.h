#pragma once
// The player's car: spawns the selected model, is set up on each new level's path,
// counts held frames and progress, and reacts to coins, the finish and crashes.
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/core/PlayerVehicle.h"

namespace hd {

class PlayerCar : public Component, public PlayerVehicle {
 public:
  // The score of this run of the app, kept by the world across scene loads.
  struct RunScore {
    int value = 0;
  };
  static int& score(World& world) { return world.service<RunScore>().value; }
  Ref<Label> scoretxt;
  Ref<Label> lvltxt;
  Ref<Label> lvlnxt;
  float TotalDistance = 0;
  float currentdistance = 0;
  Ref<Entity> finishobj;
  Vec3 startpoint{};
  Vec3 endpoint{};
  Ref<Image> levelStatus;
  Ref<Entity> CarSkirtObject;
  std::vector<Ref<Template>> PlayerCars;

  void SpwanCar();
  void SetScore(int value) override { score(world()) = value; }
  void setupCar() override;
  void placeOnLevel(PathContainer* path, Entity* finish) override;
  void MoveCar();
  void DestroyCoins(Entity& g);
  int GetScore();

  void onTriggerBegin(Contact& contact) override;
  void onCollisionBegin(Contact& contact) override;

 protected:
  void onCreate() override;
  void onUpdate() override;

 private:
  void onCarChosen(int) { SpwanCar(); }
  void crash();
  int levelnumber = 0;
  int i = 1;
};

}  // namespace hd
