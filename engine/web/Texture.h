#pragma once
// A decoded picture in memory: RGBA8, rows from the top, width * height * 4 bytes.
// Textures are shared (a downloaded picture is kept by whoever shows it), so they are
// handed around as std::shared_ptr<const Texture>.
//
// Pictures decoded here come from the network, so every file is treated as hostile:
// the size it declares is checked against a pixel budget before anything is decoded,
// the decoders (libspng, libjpeg-turbo) run with limits on what a file may make them
// hold, and whatever they refuse comes back as an error, never as a crash.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hd {

// What one decode may cost. A picture is refused before its pixels are decoded when
// it declares more than `maxPixels` or a side over `maxSide`, or when decoding it
// would need more than `memoryBudget` bytes; a PNG whose extra chunks would take more
// than `chunkBudget` stops mid-decode. A picture larger than `fitWidth` x `fitHeight`
// (0: no bound) is scaled down to fit, keeping its shape.
struct PictureLimits {
  int maxSide = 8192;
  std::size_t maxPixels = std::size_t{4096} * 4096;
  std::size_t memoryBudget = std::size_t{192} << 20;
  std::size_t chunkBudget = std::size_t{4} << 20;
  int fitWidth = 0;
  int fitHeight = 0;
};

struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  // The default limits, kept here for callers that name them.
  static constexpr int kMaxSide = 8192;
  static constexpr std::size_t kMaxPixels = std::size_t{4096} * 4096;

  // Decodes a PNG or JPEG file image. Null and `error` for anything else, a broken
  // file, or a picture over the limits.
  [[nodiscard]] static std::shared_ptr<Texture> decode(std::span<const std::uint8_t> encoded, std::string& error,
                                                       const PictureLimits& limits = {});

  // This picture shrunk by area averaging to fit inside maxWidth x maxHeight, keeping
  // its shape; itself when it already fits (never enlarged).
  [[nodiscard]] std::shared_ptr<Texture> fitWithin(int maxWidth, int maxHeight) const;

  [[nodiscard]] std::size_t bytes() const { return pixels.size(); }

  // The RGBA of one pixel, packed 0xRRGGBBAA; for tests and tools.
  [[nodiscard]] std::uint32_t pixel(int x, int y) const;
};

}  // namespace hd
