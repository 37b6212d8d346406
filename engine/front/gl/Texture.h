#pragma once
// An RGBA picture on the GPU.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/front/gl/Gl.h"

namespace hd::front {

class Texture {
 public:
  // From straight (not premultiplied) RGBA8 rows, top row first.
  Texture(int width, int height, const std::uint8_t* rgba, bool smooth = true, bool mipmaps = false);
  // A single-channel texture (the font's distance field).
  static std::unique_ptr<Texture> alpha(int width, int height, const std::uint8_t* values);
  // A PNG from disk; null with `error` when it can't be read.
  static std::unique_ptr<Texture> load(const std::filesystem::path& file, std::string& error);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  void bind(int unit = 0) const;
  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  [[nodiscard]] GLuint id() const { return id_; }

 private:
  Texture() = default;
  GLuint id_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace hd::front
