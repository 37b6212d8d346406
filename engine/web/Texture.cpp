/*
 * Turns an encoded file into RGBA pixels and shrinks the result when asked. decode() picks a
 * decoder from the leading bytes, not from any name or declared type, then passes the picture
 * through fitWithin() if it exceeds the fit bounds. The two budget checks fill in an error text
 * and return false when a limit is exceeded. Pixel offsets are computed in std::size_t so large
 * pictures do not overflow int.
 */
#include "engine/web/Texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

#include "engine/web/PictureDecoders.h"

namespace hd {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPng(std::span<const std::uint8_t> b) { return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0; }
bool isJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

}  // namespace

bool detail::withinPixelBudget(std::uint64_t w, std::uint64_t h, const PictureLimits& limits, std::string& error) {
  // The sides are tested first, so by the time w * h is computed both are at most maxSide. With
  // the default limits 8192x2048 passes at exactly 16777216 pixels, while 8192x2049 is refused.
  if (w == 0 || h == 0 || w > static_cast<std::uint64_t>(limits.maxSide) ||
      h > static_cast<std::uint64_t>(limits.maxSide) || w * h > limits.maxPixels) {
    error = fmt::format("picture of {}x{} pixels is larger than allowed", w, h);
    return false;
  }
  return true;
}

bool detail::withinMemoryBudget(std::uint64_t w, std::uint64_t h, std::uint64_t bytesNeeded,
                                const PictureLimits& limits, std::string& error) {
  if (bytesNeeded > limits.memoryBudget) {
    error = fmt::format("picture of {}x{} pixels needs more memory than allowed", w, h);
    return false;
  }
  return true;
}

std::shared_ptr<Texture> Texture::decode(std::span<const std::uint8_t> encoded, std::string& error,
                                         const PictureLimits& limits) {
  if (encoded.empty()) {
    error = "not a picture: the body is empty";
    return nullptr;
  }
  std::shared_ptr<Texture> texture;
  if (isPng(encoded))
    texture = detail::decodePng(encoded, limits, error);
  else if (isJpeg(encoded))
    texture = detail::decodeJpeg(encoded, limits, error);
  else
    error = "not a picture: neither PNG nor JPEG";
  if (!texture) return nullptr;
  // A bound of 0 is replaced by the picture's own side, so it never triggers a shrink.
  const int fitW = limits.fitWidth > 0 ? limits.fitWidth : texture->width;
  const int fitH = limits.fitHeight > 0 ? limits.fitHeight : texture->height;
  if (texture->width > fitW || texture->height > fitH) texture = texture->fitWithin(fitW, fitH);
  return texture;
}

std::shared_ptr<Texture> Texture::fitWithin(int maxWidth, int maxHeight) const {
  if (width <= maxWidth && height <= maxHeight) return std::make_shared<Texture>(*this);
  if (maxWidth <= 0 || maxHeight <= 0 || width <= 0 || height <= 0) return std::make_shared<Texture>();
  // The tighter side decides: 4000x3000 into 1000x1000 gives min(0.25, 0.333) = 0.25, so 1000x750.
  // The lower bound of 1 below keeps a very thin picture from losing a side entirely.
  const double scale = std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
  auto out = std::make_shared<Texture>();
  out->width = std::max(1, static_cast<int>(width * scale));
  out->height = std::max(1, static_cast<int>(height * scale));
  out->pixels.resize(std::size_t(out->width) * std::size_t(out->height) * 4);
  // Each target pixel averages the source block it covers; alpha-weighted so a clear
  // pixel's colour does not bleed into its neighbours.
  for (int y = 0; y < out->height; ++y) {
    // Integer bounds split the source without gaps or overlap: 5 rows into 2 give 0..2 and 2..5,
    // the end excluded. long long keeps y * height from overflowing.
    const int y0 = static_cast<int>(static_cast<long long>(y) * height / out->height);
    const int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * height / out->height));
    for (int x = 0; x < out->width; ++x) {
      const int x0 = static_cast<int>(static_cast<long long>(x) * width / out->width);
      const int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * width / out->width));
      std::uint64_t r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int sy = y0; sy < y1; ++sy) {
        const std::uint8_t* p = &pixels[(std::size_t(sy) * std::size_t(width) + std::size_t(x0)) * 4];
        for (int sx = x0; sx < x1; ++sx, p += 4) {
          r += std::uint64_t{p[0]} * p[3];
          g += std::uint64_t{p[1]} * p[3];
          b += std::uint64_t{p[2]} * p[3];
          a += p[3];
          ++n;
        }
      }
      std::uint8_t* q = &out->pixels[(std::size_t(y) * std::size_t(out->width) + std::size_t(x)) * 4];
      // Adding half the divisor rounds to nearest. An opaque red pixel averaged with a clear one
      // gives red (65025 + 127) / 255 = 255 and alpha (255 + 1) / 2 = 128. A wholly clear block
      // takes colour 0, which avoids dividing by zero.
      q[0] = static_cast<std::uint8_t>(a ? (r + a / 2) / a : 0);
      q[1] = static_cast<std::uint8_t>(a ? (g + a / 2) / a : 0);
      q[2] = static_cast<std::uint8_t>(a ? (b + a / 2) / a : 0);
      q[3] = static_cast<std::uint8_t>((a + n / 2) / n);
    }
  }
  return out;
}

std::uint32_t Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace hd
