#pragma once
// An offscreen picture to draw into (screenshots, the benchmark): colour and depth,
// optionally multisampled and resolved into a plain colour buffer for reading back.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/front/gl/Gl.h"

namespace hd::front {

class RenderTarget {
 public:
  // Null when the driver refuses the framebuffer.
  static std::unique_ptr<RenderTarget> create(int width, int height, int samples);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  void bind() const;
  // Resolves multisampling (if any) and returns RGBA8 rows, top row first.
  [[nodiscard]] std::vector<std::uint8_t> readPixels();
  // Copies (and resolves) the picture into framebuffer `fbo` of the same size (0: the window).
  void blitTo(GLuint fbo) const;
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }

 private:
  RenderTarget() = default;
  int width_ = 0, height_ = 0, samples_ = 0;
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  GLuint resolveFbo_ = 0, resolveColor_ = 0;
};

// Reads the bound framebuffer's colour, top row first.
std::vector<std::uint8_t> readFramebuffer(int width, int height);

}  // namespace hd::front
