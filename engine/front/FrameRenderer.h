#pragma once
// One whole picture of the game: the 3D world from its camera, then the UI model on
// top, into whatever framebuffer is bound (the window's, or an offscreen target).
#include <filesystem>
#include <string>

#include "engine/front/SceneRenderer.h"
#include "engine/front/TextureCache.h"
#include "engine/front/UiRenderer.h"
#include "engine/front/gl/Gl.h"
#include "engine/ui/UiLayout.h"

namespace hd {
class World;
}

namespace hd::front {

class FrameRenderer {
 public:
  explicit FrameRenderer(const std::filesystem::path& contentDir);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;
  bool init(const FontFiles& fonts, std::string& error);
  // Sends the frame and starts the driver on it; returns once the frame before it is
  // done, so at most one frame is in flight behind the one being built.
  void draw(World& world, int width, int height);
  [[nodiscard]] const SceneStats& sceneStats() const { return scene_.stats(); }
  [[nodiscard]] int uiDrawCalls() const { return ui_.drawCalls(); }
  [[nodiscard]] const UiLayout& layout() const { return layout_; }

 private:
  TextureCache textures_;
  SceneRenderer scene_;
  UiRenderer ui_;
  UiLayout layout_;
  GLsync inFlight_ = nullptr;  // the last frame sent, until it is done
};

}  // namespace hd::front
