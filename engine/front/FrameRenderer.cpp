#include "engine/front/FrameRenderer.h"

#include "engine/scene/World.h"

namespace hd::front {

FrameRenderer::FrameRenderer(const std::filesystem::path& contentDir)
    : textures_(contentDir), scene_(textures_), ui_(textures_) {}

FrameRenderer::~FrameRenderer() {
  if (inFlight_) glDeleteSync(inFlight_);
}

bool FrameRenderer::init(const FontFiles& fonts, std::string& error) {
  return scene_.init(error) && ui_.init(fonts, error);
}

void FrameRenderer::draw(World& world, int width, int height) {
  scene_.draw(world, width, height);
  layout_.build(scene_.canvases(), {static_cast<float>(width), static_cast<float>(height)});
  ui_.draw(layout_, width, height);
#ifndef __EMSCRIPTEN__
  // A software renderer fills a frame's pixels on threads of its own once the frame is
  // flushed. Waiting for them at the end of every frame left the main thread idle while
  // they filled, and them idle while it stepped the game, walked the tree and sent the
  // next frame. So a frame is flushed as soon as it is sent, and the one before it
  // waited for only then: one frame in flight, as a GPU's driver keeps them. (The
  // browser paces its frames itself.)
  GLsync sent = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  if (inFlight_) {
    constexpr GLuint64 kPatienceNs = 2'000'000'000;
    glClientWaitSync(inFlight_, 0, kPatienceNs);
    glDeleteSync(inFlight_);
  }
  inFlight_ = sent;
#endif
}

}  // namespace hd::front
