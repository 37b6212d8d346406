#pragma once
// What the game may ask of the application around it.
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class App {
public:
  static void setTargetFps(int fps) { targetFps_ = fps; }
  [[nodiscard]] static int targetFps() { return targetFps_; }
  // 0: no vertical sync, 1: every refresh, 2: every second refresh.
  static void setSwapInterval(int interval) { swapInterval_ = interval; }
  [[nodiscard]] static int swapInterval() { return swapInterval_; }
  static void quit() { quitRequested_ = true; }
  [[nodiscard]] static bool quitRequested() { return quitRequested_; }
  static void resetQuit() { quitRequested_ = false; }

private:
  static inline int targetFps_ = -1;
  static inline int swapInterval_ = 1;
  static inline bool quitRequested_ = false;
};

}  // namespace hd
