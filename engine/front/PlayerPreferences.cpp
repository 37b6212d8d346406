#include "engine/front/PlayerPreferences.h"

#include <algorithm>

#include "engine/store/Store.h"

namespace hd::front {

PlayerPreferences PlayerPreferences::read(const Store& store) {
  PlayerPreferences p;
  // A value out of range (a store edited by hand) is brought back into it.
  p.masterPercent = std::clamp(store.getInt("volume.master", 100), 0, 100);
  p.effectsPercent = std::clamp(store.getInt("volume.effects", 100), 0, 100);
  p.frameCap = std::max(0, store.getInt("video.frameCap", 0));
  p.vsync = store.has("video.vsync") ? std::clamp(store.getInt("video.vsync"), 0, 1) : -1;
  return p;
}

int PlayerPreferences::targetFps(int gameFps) const {
  if (frameCap <= 0) return gameFps;
  return gameFps > 0 ? std::min(gameFps, frameCap) : frameCap;
}

}  // namespace hd::front
