#pragma once
// The decoders behind Texture::decode, one per format. The desktop decodes with
// libspng and libjpeg-turbo; the browser build, where those are not built, with its
// own decoder, after the same checks on the size the file declares.
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/web/Texture.h"

namespace hd::detail {

// The size check every format shares, on the size the file declares.
bool withinPixelBudget(std::uint64_t w, std::uint64_t h, const PictureLimits& limits, std::string& error);
// The memory check every decoder makes once it knows what decoding a w×h picture needs.
bool withinMemoryBudget(std::uint64_t w, std::uint64_t h, std::uint64_t bytesNeeded, const PictureLimits& limits,
                        std::string& error);

// Full size, RGBA8; null and `error` for a broken file or one over the limits.
std::shared_ptr<Texture> decodePng(std::span<const std::uint8_t> encoded, const PictureLimits& limits,
                                   std::string& error);
std::shared_ptr<Texture> decodeJpeg(std::span<const std::uint8_t> encoded, const PictureLimits& limits,
                                    std::string& error);

}  // namespace hd::detail
