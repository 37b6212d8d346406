/*
 * Steps the world through a scripted run without drawing, then logs where the car ended up. Play
 * events don't affect the exit code, which is 0.
 */
#include "app/HeadlessRun.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"
#include "game/player/PlayerCar.h"

namespace hd {

bool pressButtonFor(World& world, const char* operation) {
  for (Button* b : world.findAll<Button>())
    for (const auto& binding : b->onClick)
      if (binding.op == operation && b->interactable) {
        // Returning straight after the click keeps the loops from touching lists its handlers may
        // change. Buttons that aren't interactable are passed over and the search goes on.
        b->click();
        return true;
      }
  return false;
}

int runHeadless(World& world, const RunOptions& options) {
  const int frames = options.frames > 0 ? options.frames : 1;
  for (int frame = 1; frame <= frames; ++frame) {
    // Set before the step so that this frame sees it; both ends count, so 2-900 holds for 899
    // frames.
    world.pointer().setHeld(frame >= options.holdFrom && frame <= options.holdTo);
    world.step();
    if (frame == 1 && options.play && !pressButtonFor(world, "btnPlay")) Log::warning("no play button to press");
  }
  if (MainMenuScript* flow = MainMenuScript::instance.get(); flow && flow->pc) {
    const Vec3 p = flow->pc->transform().position();
    Log::infof("after {} frames ({:.2f} s of game time): car at ({:.2f}, {:.2f}, {:.2f}), coins {}, level {}", frames,
               Time::now(), p.x, p.y, p.z, GameManager::Coins.get(), GameManager::displayPlayerLevel.get());
  }
  return 0;
}

}  // namespace hd
