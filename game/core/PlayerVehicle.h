#pragma once
// The player's car as the flow controller sets it up for a level: the path and the
// finish to drive to, then the labels and distances. Direct calls, because each is a
// step of the level build in a fixed order; the scene's player car registers as the one
// implementation when it is created.
#include "game/core/Registered.h"

namespace hd {

class Entity;
class PathContainer;

class PlayerVehicle {
 public:
  static PlayerVehicle* of(World& world) { return Registered<PlayerVehicle>::in(world).get(); }

  // The route of the level just built: the car's path and its finish object.
  virtual void placeOnLevel(PathContainer* path, Entity* finish) = 0;
  virtual void setupCar() = 0;
  virtual void SetScore(int value) = 0;

 protected:
  ~PlayerVehicle() = default;
};

}  // namespace hd
