// Downloaded pictures, decoded as the cross-promotion does: within limits, scaled down.
#include <cstddef>
#include <cstdint>

#include "engine/web/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hd::PictureLimits limits;
  // Small enough that the fuzzer spends its time in the decoders, not in memset.
  limits.maxPixels = std::size_t{1024} * 1024;
  limits.fitWidth = 64;
  limits.fitHeight = 64;
  std::string error;
  const auto texture = hd::Texture::decode({data, size}, error, limits);
  if (texture && texture->pixels.size() != std::size_t(texture->width) * std::size_t(texture->height) * 4)
    __builtin_trap();
  return 0;
}
