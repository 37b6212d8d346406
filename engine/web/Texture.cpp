#include "engine/web/Texture.h"

#include <fmt/format.h>

// The decoder is compiled here, with internal linkage so another part of the program
// that also builds stb_image cannot clash with it. Pictures come from the network, so
// only the two formats we use are compiled in.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <climits>

namespace hd {

std::shared_ptr<Texture> Texture::decode(std::span<const std::uint8_t> encoded, std::string& error) {
  if (encoded.empty()) {
    error = "not a picture: the body is empty";
    return nullptr;
  }
  if (encoded.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "not a picture: the body is too large to decode";
    return nullptr;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(encoded.data());
  const int size = static_cast<int>(encoded.size());
  int w = 0, h = 0, channels = 0;
  // Read the size first so an oversized picture is refused before any allocation.
  if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
    error = fmt::format("not a picture: {}", stbi_failure_reason());
    return nullptr;
  }
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || std::size_t(w) * std::size_t(h) > kMaxPixels) {
    error = fmt::format("picture of {}x{} pixels is larger than allowed", w, h);
    return nullptr;
  }
  stbi_uc* rgba = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  if (!rgba) {
    error = fmt::format("not a picture: {}", stbi_failure_reason());
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->width = w;
  texture->height = h;
  texture->pixels.assign(rgba, rgba + std::size_t(w) * std::size_t(h) * 4);
  stbi_image_free(rgba);
  return texture;
}

std::uint32_t Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace hd
