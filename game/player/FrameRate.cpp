/*
 * Applies both settings once, at creation; later changes to frameRateVal have no effect here.
 */
#include "game/player/FrameRate.h"

#include "engine/scene/World.h"

namespace hd {

void FrameRate::onCreate() {
  world().app().setSwapInterval(0);
  world().app().setTargetFps(frameRateVal);
}

}  // namespace hd
