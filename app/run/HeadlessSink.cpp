#include "app/run/HeadlessSink.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"
#include "game/player/PlayerCar.h"

namespace hd {

int HeadlessSink::finish(World& world) {
  if (MainMenuScript* flow = MainMenuScript::instance(world).get(); flow && flow->pc) {
    const Vec3 p = flow->pc->transform().position();
    Log::infof("after {} frames ({:.2f} s of game time): car at ({:.2f}, {:.2f}, {:.2f}), coins {}, level {}", frames_,
               Time::now(), p.x, p.y, p.z, GameManager::of(world).Coins.get(),
               GameManager::of(world).displayPlayerLevel.get());
  }
  return 0;
}

}  // namespace hd
