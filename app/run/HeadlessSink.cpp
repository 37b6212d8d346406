/*
 * Follows a run without showing it: prints outcomes as they come and a summary at the end.
 */
#include "app/run/HeadlessSink.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"
#include "game/player/PlayerCar.h"

namespace hd {

void HeadlessSink::afterStep(const FrameContext& ctx) {
  frames_ = ctx.frame;
  // The runner makes the first frame's presses, --play included, before calling this, so the
  // notice sees their effect. It goes to stderr, apart from the outcome lines on stdout.
  if (ctx.frame == 1)
    if (const auto notice = levelNotice(ctx.world, askedLevel_); !notice.empty())
      std::fprintf(stderr, "holdrive: %s\n", notice.c_str());
  if (const auto line = outcomes_.after(ctx.world); !line.empty()) std::printf("%s\n", line.c_str());
}

int HeadlessSink::finish(World& world) {
  if (MainMenuScript* flow = MainMenuScript::instance(world).get(); flow && flow->pc) {
    const Vec3 p = flow->pc->transform().position();
    const std::string summary =
        fmt::format("after {} frames ({:.2f} s of game time): car at ({:.2f}, {:.2f}, {:.2f}), coins {}, level {}",
                    frames_, world.time().now(), p.x, p.y, p.z, GameManager::of(world).Coins.get(),
                    GameManager::of(world).displayPlayerLevel.get());
    Log::info(summary);
    std::printf("%s\n", summary.c_str());
  }
  std::fflush(stdout);
  // The exit code is 0 even for a failed level.
  return 0;
}

}  // namespace hd
