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

  // How the device is held, as a phone reports it: landscape-left is turned
  // counter-clockwise from portrait. The desktop has no such sensor, so runs stay in
  // portrait unless a test or a front end says otherwise.
  enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
  [[nodiscard]] static Orientation screenOrientation() { return orientation_; }
  static void setScreenOrientation(Orientation orientation) { orientation_ = orientation; }
  [[nodiscard]] static const char* orientationName(Orientation orientation) {
    switch (orientation) {
      case Orientation::PortraitUpsideDown: return "portrait upside down";
      case Orientation::LandscapeLeft: return "landscape left";
      case Orientation::LandscapeRight: return "landscape right";
      default: return "portrait";
    }
  }
  // The screen in pixels; the canvas reference size until a front end reports its own.
  static void setScreenSize(int width, int height) { screenWidth_ = width, screenHeight_ = height; }
  [[nodiscard]] static int screenWidth() { return screenWidth_; }
  [[nodiscard]] static int screenHeight() { return screenHeight_; }

  static void quit() { quitRequested_ = true; }
  [[nodiscard]] static bool quitRequested() { return quitRequested_; }
  static void resetQuit() { quitRequested_ = false; }

  // Asks the system to open `url` (a browser page or the store's page of a game). Only
  // http, https and the store's own scheme (the setting "storeScheme") pass; anything
  // else is logged and dropped, and false is returned. Accepted requests are recorded;
  // the system's opener is started only once a real window run has switched it on, so
  // tests and headless runs never leave the game.
  static bool openLink(std::string_view url);
  static void setOpensLinks(bool on) { opensLinks_ = on; }
  [[nodiscard]] static bool opensLinks() { return opensLinks_; }
  // The accepted requests of this run, oldest first.
  [[nodiscard]] static const std::vector<std::string>& openedLinks() { return openedLinks_; }
  static void clearOpenedLinks() { openedLinks_.clear(); }

private:
  static inline int targetFps_ = -1;
  static inline int swapInterval_ = 1;
  static inline Orientation orientation_ = Orientation::Portrait;
  static inline int screenWidth_ = 720, screenHeight_ = 1280;
  static inline bool quitRequested_ = false;
  static inline bool opensLinks_ = false;
  static inline std::vector<std::string> openedLinks_;
};

}  // namespace hd
