/*
 * Builds an offscreen framebuffer from renderbuffers and gets its picture out, either into another
 * framebuffer or into memory. Drawing starts with bind(); blitTo() or readPixels() follows once
 * the frame is finished. When multisampled, a second, single-sample framebuffer exists just for
 * reading back, because GL can't read pixels straight from a multisampled one. These calls change
 * the current framebuffer binding, so callers should note what each leaves bound.
 */
#include "engine/front/gl/RenderTarget.h"

#include <cstring>

namespace hd::front {

std::unique_ptr<RenderTarget> RenderTarget::create(int width, int height, int samples) {
  auto t = std::unique_ptr<RenderTarget>(new RenderTarget());
  t->width_ = width;
  t->height_ = height;
  // Zero stands for no multisampling from here on; a request for 1 sample is treated the same way.
  t->samples_ = samples > 1 ? samples : 0;
  glGenFramebuffers(1, &t->fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo_);
  glGenRenderbuffers(1, &t->color_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->color_);
  if (t->samples_)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t->samples_, GL_RGBA8, width, height);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->color_);
  glGenRenderbuffers(1, &t->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
  // Depth must have the same sample count as colour, or the framebuffer is incomplete.
  if (t->samples_)
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, t->samples_, GL_DEPTH_COMPONENT24, width, height);
  else
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Returning null destroys `t`, and its destructor deletes whatever GL objects were made so
    // far.
    return nullptr;
  }
  if (t->samples_) {
    glGenFramebuffers(1, &t->resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, t->resolveFbo_);
    glGenRenderbuffers(1, &t->resolveColor_);
    glBindRenderbuffer(GL_RENDERBUFFER, t->resolveColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t->resolveColor_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return nullptr;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return t;
}

RenderTarget::~RenderTarget() {
  if (resolveColor_) glDeleteRenderbuffers(1, &resolveColor_);
  if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
  // GL ignores the name 0 in its delete calls, so a partly built target can be destroyed as well.
  glDeleteRenderbuffers(1, &depth_);
  glDeleteRenderbuffers(1, &color_);
  glDeleteFramebuffers(1, &fbo_);
}

void RenderTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // The viewport belongs to the context, not to the framebuffer, so it has to be set with each
  // bind; blitTo() doesn't set it back.
  glViewport(0, 0, width_, height_);
}

void RenderTarget::blitTo(GLuint fbo) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  // Source and destination rectangles are identical because a multisample resolve can't scale.
  // Only colour is copied, not depth.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
}

std::vector<std::uint8_t> RenderTarget::readPixels() {
  if (samples_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    // Averages the samples into the plain buffer, which the read below then takes its pixels from.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  }
  auto pixels = readFramebuffer(width_, height_);
  // Leaves the drawing framebuffer bound, so more can be drawn into the target after a read; the
  // viewport is untouched.
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  return pixels;
}

std::vector<std::uint8_t> readFramebuffer(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  // Rows are packed without padding, which the row size of width * 4 below assumes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows run bottom-up; pictures on disk run top-down.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> flipped(pixels.size());
  // With a height of 3, output row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (int y = 0; y < height; ++y)
    std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                pixels.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
  for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;  // a screenshot is opaque
  return flipped;
}

}  // namespace hd::front
