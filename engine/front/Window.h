#pragma once
// The desktop window with its OpenGL 3.3 core context. Portrait 720×1280 logical,
// shrunk to fit the screen it opens on, resizable and drawn at the display's full
// pixel density.
#include <memory>
#include <string>
#include <vector>

#include "engine/front/WindowPlacement.h"
#include "engine/math/Vec3.h"

struct SDL_Window;

namespace hd::front {

struct WindowConfig {
  std::string title = "Holdrive";
  int logicalWidth = 720;
  int logicalHeight = 1280;
  bool hidden = false;   // screenshots and benchmarks draw offscreen
  int samples = 4;       // multisampling of the window's own framebuffer
  std::string iconFile;  // a PNG the window manager shows for the window; none when empty
};

class Window {
 public:
  // Null with a one-line reason when there is no display or no OpenGL 3.3.
  static std::unique_ptr<Window> open(const WindowConfig& config, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Framebuffer size in pixels (differs from the window size on high-density screens).
  [[nodiscard]] Vec2 drawableSize() const;
  [[nodiscard]] Vec2 windowSize() const;
  void swap();
  // 0 no vertical sync, 1 every refresh, 2 every second one; a driver that refuses
  // simply keeps its own setting.
  void setSwapInterval(int interval);
  [[nodiscard]] const std::string& renderer() const { return renderer_; }
  [[nodiscard]] bool softwareRenderer() const;
  // SDL's name for the video system in use ("x11", "wayland", "offscreen", ...).
  [[nodiscard]] std::string videoDriver() const;
  // False for the drivers that draw nowhere a person could see.
  [[nodiscard]] bool onScreen() const;
  [[nodiscard]] SDL_Window* handle() const { return window_; }

  // Full screen at the desktop's own resolution (no mode switch), or back to the window.
  void setFullscreen(bool on);
  [[nodiscard]] bool fullscreen() const;
  [[nodiscard]] bool minimised() const;
  // The windowed place and size (kept while full screen, so leaving it goes back there).
  [[nodiscard]] WindowPlacement placement() const;
  // Opens the window at `p` (already clamped to the screens), full screen if it was.
  void place(const WindowPlacement& p);
  // The usable area of every screen connected now.
  [[nodiscard]] static std::vector<ScreenRect> screens();
  // Remembers the windowed place and size after the window moved or was resized.
  void noteWindowed();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int swapInterval_ = -100;
  std::string renderer_;
  WindowPlacement windowed_;
};

}  // namespace hd::front
