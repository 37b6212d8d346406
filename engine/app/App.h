#pragma once
// What the game may ask of the application around it: quitting, opening links, the
// screen it is shown on and the pace of frames. Each world has its own.
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class Settings;

class App {
 public:
  // Links are checked against the store's scheme in `settings`.
  explicit App(const Settings& settings) : settings_(settings) {}

  void setTargetFps(int fps) { targetFps_ = fps; }
  [[nodiscard]] int targetFps() const { return targetFps_; }
  // 0: no vertical sync, 1: every refresh, 2: every second refresh.
  void setSwapInterval(int interval) { swapInterval_ = interval; }
  [[nodiscard]] int swapInterval() const { return swapInterval_; }

  // How the device is held, as a phone reports it: landscape-left is turned
  // counter-clockwise from portrait. The desktop has no such sensor, so runs stay in
  // portrait unless a test or a front end says otherwise.
  enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
  [[nodiscard]] Orientation screenOrientation() const { return orientation_; }
  void setScreenOrientation(Orientation orientation) { orientation_ = orientation; }
  [[nodiscard]] static const char* orientationName(Orientation orientation) {
    switch (orientation) {
      case Orientation::PortraitUpsideDown:
        return "portrait upside down";
      case Orientation::LandscapeLeft:
        return "landscape left";
      case Orientation::LandscapeRight:
        return "landscape right";
      default:
        return "portrait";
    }
  }
  // The screen in pixels: the canvas reference size (a phone held upright).
  [[nodiscard]] int screenWidth() const { return screenWidth_; }
  [[nodiscard]] int screenHeight() const { return screenHeight_; }

  void quit() { quitRequested_ = true; }
  [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  // Asks the system to open `url` (a browser page or the store's page of a game). Only
  // http, https and the store's own scheme (the setting "storeScheme") pass; anything
  // else is logged and dropped, and false is returned. Accepted requests are recorded;
  // the system's opener is started only once a real window run has switched it on, so
  // tests and headless runs never leave the game.
  bool openLink(std::string_view url);
  void setOpensLinks(bool on) { opensLinks_ = on; }
  // The accepted requests of this run, oldest first.
  [[nodiscard]] const std::vector<std::string>& openedLinks() const { return openedLinks_; }

 private:
  const Settings& settings_;
  int targetFps_ = -1;
  int swapInterval_ = 1;
  Orientation orientation_ = Orientation::Portrait;
  int screenWidth_ = 720, screenHeight_ = 1280;
  bool quitRequested_ = false;
  bool opensLinks_ = false;
  std::vector<std::string> openedLinks_;
};

}  // namespace hd
