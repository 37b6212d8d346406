/*
 * Runs the shipped game scene in a test world and plays it through the pointer and the play
 * button. The constructor loads the scene and fails early if the flow controller that pressPlay
 * needs is absent. The pointer keeps its state between calls, so a hold lasts until release.
 */
#include "support/GameScene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/audio/AudioSource.h"
#include "game/garage/PlayerDataManager.h"
#include "game/sound/audiomanager.h"

namespace hd::test {

GameScene::GameScene(int level, std::unique_ptr<Store> store) : tw_(TestWorld::withShippedContent(std::move(store))) {
  // Set before the load, so the scene comes up on this level; 0 leaves the manager's own level.
  if (level > 0) GameManager::of(world()).playerLevel = level;
  std::string error;
  // A scene that does not load fails the test here with its errors, not later with a
  // null flow controller.
  if (!tw_->world().loadSceneNow("game", &error)) throw std::runtime_error("the game scene did not load:\n" + error);
  tw_->step();
  if (!MainMenuScript::instance(world())) throw std::runtime_error("the game scene has no flow controller");
}

void GameScene::pressPlay() { flow().btnPlay(); }

void GameScene::hold(int frames) {
  world().pointer().setHeld(true);
  tw_->step(frames);
}

void GameScene::release(int frames) {
  world().pointer().setHeld(false);
  tw_->step(frames);
}

void GameScene::holdUntilOutcome(double maxSeconds) {
  world().pointer().setHeld(true);
  // At a step of 1/300 s the default 20 s is about 6000 frames. The pointer is still held on
  // return.
  const int frames = static_cast<int>(maxSeconds / world().fixedDelta());
  for (int i = 0; i < frames && !GameManager::of(world()).isGameOver && !GameManager::of(world()).isGameComplete; ++i)
    tw_->step();
}

int GameScene::soundsPlaying(const std::string& clip) {
  int n = 0;
  if (audiomanager::instance(world()))
    for (auto* s : audiomanager::instance(world())->entity().getAll<AudioSource>())
      if (s->clip && s->clip->name == clip) ++n;
  return n;
}

}  // namespace hd::test
