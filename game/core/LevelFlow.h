#pragma once
// What the rest of the game asks of the level's flow controller, at a precise step of
// its own work: the car reaching the finish or crashing, an ad network paying a reward,
// the garage showing a message. These are direct calls rather than events because each
// happens at a fixed point of its caller's steps and some read an answer back (the
// reward's price); the flow controller registers as the one implementation.
#include <string>

#include "game/core/Registered.h"

namespace hd {

class LevelFlow {
 public:
  // The flow controller of this world's scene, or null when there is none.
  static LevelFlow* of(World& world) { return Registered<LevelFlow>::in(world).get(); }

  virtual void LevelComplete() = 0;
  virtual void LevelFailed() = 0;
  // Rewards: double the level's coins, skip the level, or the home screen's coins.
  virtual void On2xClaim() = 0;
  virtual void skipLevel() = 0;
  [[nodiscard]] virtual int homeRewardCoins() const = 0;
  // A home-screen video is ready: its button shows.
  virtual void showHomeRewardButton() = 0;
  virtual void showToast(const std::string& msg, float time) = 0;
  // The camera rig stops following the car, which then leaves the screen on its own.
  virtual void stopCameraFollow() = 0;

 protected:
  ~LevelFlow() = default;
};

}  // namespace hd
