#include "engine/web/Texture.h"

#include <fmt/format.h>
#include <spng.h>
#include <turbojpeg.h>

#include <algorithm>
#include <climits>
#include <cstring>

namespace hd {

namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool isPng(std::span<const std::uint8_t> b) { return b.size() >= 8 && std::memcmp(b.data(), kPngSignature, 8) == 0; }
bool isJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The size check every format shares, on the size the file declares.
bool withinPixelBudget(std::uint64_t w, std::uint64_t h, const PictureLimits& limits, std::string& error) {
  if (w == 0 || h == 0 || w > static_cast<std::uint64_t>(limits.maxSide) ||
      h > static_cast<std::uint64_t>(limits.maxSide) || w * h > limits.maxPixels) {
    error = fmt::format("picture of {}x{} pixels is larger than allowed", w, h);
    return false;
  }
  return true;
}

std::shared_ptr<Texture> decodePng(std::span<const std::uint8_t> encoded, const PictureLimits& limits,
                                   std::string& error) {
  // The size from the header as declared, so a refusal can say what was asked for.
  if (encoded.size() >= 24 && !withinPixelBudget(bigEndian32(&encoded[16]), bigEndian32(&encoded[20]), limits, error))
    return nullptr;
  std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
  if (!ctx) {
    error = "not a picture: the PNG decoder could not start";
    return nullptr;
  }
  const auto side = static_cast<std::uint32_t>(limits.maxSide);
  spng_set_image_limits(ctx.get(), side, side);
  // Text, colour profiles and the like: one chunk, and all of them together, stay
  // within the chunk budget however far they would inflate.
  spng_set_chunk_limits(ctx.get(), limits.chunkBudget, limits.chunkBudget);
  spng_set_png_buffer(ctx.get(), encoded.data(), encoded.size());
  spng_ihdr ihdr{};
  if (int r = spng_get_ihdr(ctx.get(), &ihdr)) {
    error = fmt::format("not a picture: {}", spng_strerror(r));
    return nullptr;
  }
  if (!withinPixelBudget(ihdr.width, ihdr.height, limits, error)) return nullptr;
  std::size_t size = 0;
  if (int r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) {
    error = fmt::format("not a picture: {}", spng_strerror(r));
    return nullptr;
  }
  if (size + limits.chunkBudget > limits.memoryBudget) {
    error = fmt::format("picture of {}x{} pixels needs more memory than allowed", ihdr.width, ihdr.height);
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->width = static_cast<int>(ihdr.width);
  texture->height = static_cast<int>(ihdr.height);
  texture->pixels.resize(size);
  // The decoder stops at the declared size: a stream that inflates past it is cut, not
  // followed.
  if (int r = spng_decode_image(ctx.get(), texture->pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
    error = fmt::format("not a picture: {}", spng_strerror(r));
    return nullptr;
  }
  return texture;
}

// Progressive files keep every coefficient of the picture while they decode, two bytes
// a sample for each of up to four components.
constexpr std::size_t kJpegWorkPerPixel = 8;

std::shared_ptr<Texture> decodeJpeg(std::span<const std::uint8_t> encoded, const PictureLimits& limits,
                                    std::string& error) {
  if (encoded.size() > static_cast<std::size_t>(ULONG_MAX)) {
    error = "not a picture: the body is too large to decode";
    return nullptr;
  }
  std::unique_ptr<void, decltype(&tjDestroy)> tj(tjInitDecompress(), &tjDestroy);
  if (!tj) {
    error = "not a picture: the JPEG decoder could not start";
    return nullptr;
  }
  int w = 0, h = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(tj.get(), encoded.data(), static_cast<unsigned long>(encoded.size()), &w, &h, &subsampling,
                          &colourspace) != 0) {
    error = fmt::format("not a picture: {}", tjGetErrorStr2(tj.get()));
    return nullptr;
  }
  if (w < 0 || h < 0 || !withinPixelBudget(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h), limits, error))
    return nullptr;
  const std::size_t count = std::size_t(w) * std::size_t(h);
  if (count * (4 + kJpegWorkPerPixel) > limits.memoryBudget) {
    error = fmt::format("picture of {}x{} pixels needs more memory than allowed", w, h);
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->width = w;
  texture->height = h;
  texture->pixels.resize(count * 4);
  // Warnings (a damaged stream the decoder would paper over) fail the picture, and a
  // progressive file with an absurd number of scans is refused instead of decoded for
  // minutes.
  if (tjDecompress2(tj.get(), encoded.data(), static_cast<unsigned long>(encoded.size()), texture->pixels.data(), w, 0,
                    h, TJPF_RGBA, TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
    error = fmt::format("not a picture: {}", tjGetErrorStr2(tj.get()));
    return nullptr;
  }
  return texture;
}

}  // namespace

std::shared_ptr<Texture> Texture::decode(std::span<const std::uint8_t> encoded, std::string& error,
                                         const PictureLimits& limits) {
  if (encoded.empty()) {
    error = "not a picture: the body is empty";
    return nullptr;
  }
  std::shared_ptr<Texture> texture;
  if (isPng(encoded))
    texture = decodePng(encoded, limits, error);
  else if (isJpeg(encoded))
    texture = decodeJpeg(encoded, limits, error);
  else
    error = "not a picture: neither PNG nor JPEG";
  if (!texture) return nullptr;
  const int fitW = limits.fitWidth > 0 ? limits.fitWidth : texture->width;
  const int fitH = limits.fitHeight > 0 ? limits.fitHeight : texture->height;
  if (texture->width > fitW || texture->height > fitH) texture = texture->fitWithin(fitW, fitH);
  return texture;
}

std::shared_ptr<Texture> Texture::fitWithin(int maxWidth, int maxHeight) const {
  if (width <= maxWidth && height <= maxHeight) return std::make_shared<Texture>(*this);
  if (maxWidth <= 0 || maxHeight <= 0 || width <= 0 || height <= 0) return std::make_shared<Texture>();
  const double scale = std::min(static_cast<double>(maxWidth) / width, static_cast<double>(maxHeight) / height);
  auto out = std::make_shared<Texture>();
  out->width = std::max(1, static_cast<int>(width * scale));
  out->height = std::max(1, static_cast<int>(height * scale));
  out->pixels.resize(std::size_t(out->width) * std::size_t(out->height) * 4);
  // Each target pixel averages the source block it covers; alpha-weighted so a clear
  // pixel's colour does not bleed into its neighbours.
  for (int y = 0; y < out->height; ++y) {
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
