#pragma once
// A decoded picture in memory: RGBA8, rows from the top, width * height * 4 bytes.
// Textures are shared (a downloaded picture is kept by whoever shows it), so they are
// handed around as std::shared_ptr<const Texture>.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace hd {

struct Texture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  // The largest picture decode() accepts, so a tiny file claiming a huge size cannot
  // make us allocate gigabytes.
  static constexpr int kMaxSide = 8192;
  static constexpr std::size_t kMaxPixels = std::size_t{4096} * 4096;

  // Decodes a PNG or JPEG file image. Null and `error` for anything else, a broken
  // file, or a picture over the limits above.
  [[nodiscard]] static std::shared_ptr<Texture> decode(std::span<const std::uint8_t> encoded, std::string& error);

  // The RGBA of one pixel, packed 0xRRGGBBAA; for tests and tools.
  [[nodiscard]] std::uint32_t pixel(int x, int y) const;
};

}  // namespace hd
