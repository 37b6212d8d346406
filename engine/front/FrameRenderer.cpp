#include "engine/front/FrameRenderer.h"

#include "engine/scene/World.h"

namespace hd::front {

FrameRenderer::FrameRenderer(const std::filesystem::path& contentDir)
    : textures_(contentDir), scene_(textures_), ui_(textures_) {}

bool FrameRenderer::init(const FontFiles& fonts, std::string& error) {
  return scene_.init(error) && ui_.init(fonts, error);
}

void FrameRenderer::draw(World& world, int width, int height) {
  scene_.draw(world, width, height);
  layout_.build(scene_.canvases(), {static_cast<float>(width), static_cast<float>(height)});
  ui_.draw(layout_, width, height);
}

}  // namespace hd::front
