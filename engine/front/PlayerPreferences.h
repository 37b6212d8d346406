#pragma once
// The player's own settings for the desktop, kept in the progress store beside the
// game's sound switch and changed from the settings panel: "volume.master" and
// "volume.effects" (percent), "video.frameCap" (frames per second; 0 or none: the
// game's own rate) and "video.vsync" (1 on, 0 off; none: the game's own choice).
namespace hd {
class Store;
}

namespace hd::front {

struct PlayerPreferences {
  int masterPercent = 100;
  int effectsPercent = 100;
  int frameCap = 0;
  int vsync = -1;

  [[nodiscard]] static PlayerPreferences read(const Store& store);
  // The frame rate to pace at: the game's, lowered to the player's cap.
  [[nodiscard]] int targetFps(int gameFps) const;
  [[nodiscard]] int swapInterval(int gameInterval) const { return vsync >= 0 ? vsync : gameInterval; }
};

}  // namespace hd::front
