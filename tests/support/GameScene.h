#pragma once
// The shipped game scene in a test world, with handles to what tests look at and
// helpers that act as a player would: press play, hold, release.
#include <memory>

#include "game/core/GameManager.h"
#include "game/core/PathFollower.h"
#include "game/flow/MainMenuScript.h"
#include "game/player/PlayerCar.h"
#include "support/TestWorld.h"

namespace hd::test {

class GameScene {
 public:
  // Loads the game scene on `store` (a memory store when none is given); `level` is
  // written to the store first when given. The first
  // frame is stepped, so the level is built and the car waits at its start.
  explicit GameScene(int level = 0, std::unique_ptr<Store> store = nullptr);

  TestWorld& tw() { return *tw_; }
  World& world() { return tw_->world(); }
  MainMenuScript& flow() { return *MainMenuScript::instance(world()); }
  PlayerCar& car() { return *flow().pc; }
  PathFollower& follower() { return *car().get<PathFollower>(); }
  Vec3 carPosition() { return car().transform().position(); }

  void pressPlay();
  void hold(int frames);
  void release(int frames = 1);
  // Holds until the level is complete or failed, or `maxSeconds` of game time pass.
  void holdUntilOutcome(double maxSeconds = 20);
  // Sources currently attached to the sound player, by clip name.
  int soundsPlaying(const std::string& clip);

 private:
  std::unique_ptr<TestWorld> tw_;
};

}  // namespace hd::test
