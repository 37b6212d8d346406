// The browser build's picture decoders. libspng and libjpeg-turbo are not built for
// WebAssembly here, so stb_image decodes; every file is still hostile, so the size it
// declares goes through the same pixel, side and memory checks as on the desktop
// before a byte of pixels is allocated, and Texture::decode scales the result to fit.
#include "engine/web/PictureDecoders.h"

#include <fmt/format.h>

#include <climits>
#include <cstring>

// Compiled here with internal linkage so nothing else that builds stb_image can clash;
// only the two formats we take from the network.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace hd::detail {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// stb holds the inflated or coefficient data beside the output while it decodes.
constexpr std::size_t kWorkPerPixel = 8;

std::shared_ptr<Texture> decodeWithStb(std::span<const std::uint8_t> encoded, const PictureLimits& limits,
                                       std::string& error) {
  if (encoded.size() > static_cast<std::size_t>(INT_MAX)) {
    error = "not a picture: the body is too large to decode";
    return nullptr;
  }
  const auto* data = reinterpret_cast<const stbi_uc*>(encoded.data());
  const int size = static_cast<int>(encoded.size());
  int w = 0, h = 0, channels = 0;
  // The header alone, so a picture over the limits is refused before any allocation.
  if (!stbi_info_from_memory(data, size, &w, &h, &channels)) {
    error = fmt::format("not a picture: {}", stbi_failure_reason());
    return nullptr;
  }
  if (w < 0 || h < 0 || !withinPixelBudget(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), limits, error))
    return nullptr;
  const std::size_t count = std::size_t(w) * std::size_t(h);
  if (!withinMemoryBudget(w, h, count * (4 + kWorkPerPixel), limits, error)) return nullptr;
  int dw = 0, dh = 0;
  stbi_uc* decoded = stbi_load_from_memory(data, size, &dw, &dh, &channels, 4);
  if (!decoded) {
    error = fmt::format("not a picture: {}", stbi_failure_reason());
    return nullptr;
  }
  if (dw != w || dh != h) {
    stbi_image_free(decoded);
    error = "not a picture: its size changed while decoding";
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->width = w;
  texture->height = h;
  texture->pixels.assign(decoded, decoded + count * 4);
  stbi_image_free(decoded);
  return texture;
}

}  // namespace

std::shared_ptr<Texture> decodePng(std::span<const std::uint8_t> encoded, const PictureLimits& limits,
                                   std::string& error) {
  // The size from the header as declared, before stb looks at it, so a refusal says
  // what was asked for, in the desktop's words.
  if (encoded.size() >= 24 && !withinPixelBudget(bigEndian32(&encoded[16]), bigEndian32(&encoded[20]), limits, error))
    return nullptr;
  return decodeWithStb(encoded, limits, error);
}

std::shared_ptr<Texture> decodeJpeg(std::span<const std::uint8_t> encoded, const PictureLimits& limits,
                                    std::string& error) {
  return decodeWithStb(encoded, limits, error);
}

}  // namespace hd::detail
