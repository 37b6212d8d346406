#pragma once
// The game on a desktop: a window, the renderer attached to the world's frame (it
// draws at the frame's render step), the mixer as the world's audio output, and the
// mouse, fingers and keys fed to the pointer and the UI. It has no loop of its own: the
// app's runner steps the world and calls `pollInput` before and `present` after.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/front/Controllers.h"
#include "engine/front/FrameRenderer.h"
#include "engine/front/MenuButtons.h"
#include "engine/front/PlayerPreferences.h"
#include "engine/front/PointerRouter.h"
#include "engine/front/SdlAudio.h"
#include "engine/front/Window.h"
#include "engine/front/gl/RenderTarget.h"

union SDL_Event;

namespace hd {
class World;
}

namespace hd::front {

class RenderStep;

struct DesktopConfig {
  // Draw into an offscreen picture of this size instead of the window (screenshots and
  // benchmarks: the size is exact whatever the screen); 0 draws to the window.
  int offscreenWidth = 0, offscreenHeight = 0;
  int samples = -1;   // multisampling; -1 picks 4, or none on a software renderer
  bool audio = true;  // no audio device is never an error, only silence
  // Open the window where the store says it was last time, and keep it there.
  bool rememberPlacement = true;
  // Pause a level in play when the window loses focus, as a player expects.
  bool pauseOnFocusLoss = true;
  std::optional<FontFiles> fonts;  // the world's font settings when empty
};

class Desktop {
 public:
  // Null with a one-line reason (no display, no OpenGL 3.3, a shader the driver
  // refuses); the caller falls back to the headless game.
  static std::unique_ptr<Desktop> open(World& world, const DesktopConfig& config, std::string& error);
  ~Desktop();
  Desktop(const Desktop&) = delete;
  Desktop& operator=(const Desktop&) = delete;

  // Before a frame: the window's events go to the pointer router, and its state to the
  // world's pointer. False once the window was closed or the game quit.
  bool pollInput();
  // After a frame (whose step drew it): sound, then the picture is shown.
  void present();
  [[nodiscard]] bool closed() const { return closed_; }

  // Whether the world's render step draws; a screenshot run draws only the frame it keeps.
  void setDrawing(bool on) { drawing_ = on; }
  // The last drawn picture, RGBA rows top first.
  [[nodiscard]] std::vector<std::uint8_t> capture(int& width, int& height);
  // Waits until the GPU has finished every frame sent; the renderer itself keeps one in
  // flight (a benchmark's last frame is timed to its end).
  void finish();

  [[nodiscard]] Window& window() { return *window_; }
  [[nodiscard]] FrameRenderer& renderer() { return *renderer_; }
  [[nodiscard]] PointerRouter& pointer() { return router_; }
  [[nodiscard]] SdlAudio* audio() { return audio_.get(); }
  [[nodiscard]] Controllers& controllers() { return controllers_; }
  // F11 and Alt+Enter.
  void toggleFullscreen();
  // The pace a window run keeps: the game's frame rate and vertical sync, as the
  // player's settings may lower or override them.
  [[nodiscard]] int targetFps() const;
  [[nodiscard]] int swapInterval() const;
  [[nodiscard]] const PlayerPreferences& preferences() const { return prefs_; }
  // The size pictures are drawn at, in pixels.
  [[nodiscard]] Vec2 targetSize() const;
  // The world this desktop shows.
  [[nodiscard]] World& world() { return *world_; }
  // Draws the world now, outside its frame (used by the render step).
  void draw();

 private:
  friend class RenderStep;
  Desktop() = default;
  void handleEvents();
  void handle(const SDL_Event& e, const std::function<const UiLayout&()>& layout);
  void keepPlacement();
  // A minimised window shows nothing: wait for events instead of drawing frames no
  // one sees, so the game costs nothing while it is down.
  void waitWhileMinimised();
  [[nodiscard]] Vec2 toScreen(float windowX, float windowY) const;

  World* world_ = nullptr;
  std::unique_ptr<Window> window_;
  std::unique_ptr<FrameRenderer> renderer_;
  std::unique_ptr<RenderTarget> offscreen_;
  std::unique_ptr<SdlAudio> audio_;
  PointerRouter router_;
  Controllers controllers_;
  MenuButtons menu_;
  bool rememberPlacement_ = false;
  bool pauseOnFocusLoss_ = true;
  PlayerPreferences prefs_;
  UiLayout inputLayout_;
  bool windowed_ = true;
  int samples_ = 0;
  bool drawing_ = true;
  bool closed_ = false;
  std::shared_ptr<bool> alive_;  // shared with the render step the world owns
};

// Writes RGBA rows (top first) as a PNG; false with `error` when it can't.
bool writePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace hd::front
