#include "game/player/FrameRate.h"

#include "engine/app/App.h"

namespace hd {

void FrameRate::onCreate() {
  App::setSwapInterval(0);
  App::setTargetFps(frameRateVal);
}

}  // namespace hd
