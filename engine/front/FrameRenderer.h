#pragma once
// One whole picture of the game: the 3D world from its camera, then the UI model on
// top, into whatever framebuffer is bound (the window's, or an offscreen target).
#include <filesystem>
#include <string>

#include "engine/front/SceneRenderer.h"
#include "engine/front/TextureCache.h"
#include "engine/front/UiRenderer.h"
#include "engine/ui/UiLayout.h"

namespace hd {
class World;
}

namespace hd::front {

class FrameRenderer {
 public:
  explicit FrameRenderer(const std::filesystem::path& contentDir);
  bool init(const FontFiles& fonts, std::string& error);
  void draw(World& world, int width, int height);
  [[nodiscard]] const SceneStats& sceneStats() const { return scene_.stats(); }
  [[nodiscard]] int uiDrawCalls() const { return ui_.drawCalls(); }
  [[nodiscard]] const UiLayout& layout() const { return layout_; }

 private:
  TextureCache textures_;
  SceneRenderer scene_;
  UiRenderer ui_;
  UiLayout layout_;
};

}  // namespace hd::front
