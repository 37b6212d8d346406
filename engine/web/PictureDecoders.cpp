#include "engine/web/PictureDecoders.h"

#include <fmt/format.h>
#include <spng.h>
#include <turbojpeg.h>

#include <climits>

namespace hd::detail {

namespace {

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Progressive files keep every coefficient of the picture while they decode, two bytes
// a sample for each of up to four components.
constexpr std::size_t kJpegWorkPerPixel = 8;

}  // namespace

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
  if (!withinMemoryBudget(ihdr.width, ihdr.height, size + limits.chunkBudget, limits, error)) return nullptr;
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
  if (!withinMemoryBudget(w, h, count * (4 + kJpegWorkPerPixel), limits, error)) return nullptr;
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

}  // namespace hd::detail
