#pragma once
// The sound effects that the player's car and the hazards ask for at a precise step of
// what they do (the coin before the balance changes, the hit right after the outcome,
// the horn as the contact begins). They are direct calls, not events, so each sound
// keeps its place in that order; the sound player registers as the one implementation.
#include "engine/math/Vec3.h"
#include "game/core/Registered.h"

namespace hd {

class GameSounds {
 public:
  // The live sound player of this world, or null when there is none.
  static GameSounds* of(World& world) { return Registered<GameSounds>::in(world).get(); }

  virtual void PlayHorn() = 0;
  // A horn heard from `where`: quieter the farther it is from the camera.
  virtual void PlayHornAt(Vec3 where) = 0;
  virtual void PlayCoin() = 0;
  virtual void playhit() = 0;
  virtual void PlayBreak() = 0;
  virtual void PlayTrainHorn() = 0;

 protected:
  ~GameSounds() = default;
};

}  // namespace hd
