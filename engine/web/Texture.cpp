#include "engine/web/Texture.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// stb allocates a few large buffers per picture (the inflated data, the unfiltered
// rows) and frees them when it is done. Fresh large blocks cost a page fault every
// 4 KiB, about a fifth of a whole decode, so the last few are kept for the next
// picture. One cache per thread keeps decoding safe from any thread.
constexpr std::size_t kHeader = 16;  // holds the capacity; keeps blocks 16-byte aligned
constexpr std::size_t kKeepFrom = 64 * 1024;
constexpr std::size_t kKept = 4;

struct ScratchCache {
  std::vector<void*> blocks;  // raw blocks, header first
  ~ScratchCache() {
    for (void* b : blocks) std::free(b);
  }
};
thread_local ScratchCache scratch;

std::size_t& capacityOf(void* raw) { return *static_cast<std::size_t*>(raw); }

void* scratchMalloc(std::size_t size) {
  auto& blocks = scratch.blocks;
  if (size >= kKeepFrom) {
    auto best = blocks.end();
    for (auto it = blocks.begin(); it != blocks.end(); ++it)
      if (capacityOf(*it) >= size && (best == blocks.end() || capacityOf(*it) < capacityOf(*best))) best = it;
    if (best != blocks.end()) {
      void* raw = *best;
      blocks.erase(best);
      return static_cast<char*>(raw) + kHeader;
    }
  }
  void* raw = std::malloc(size + kHeader);
  if (!raw) return nullptr;
  capacityOf(raw) = size;
  return static_cast<char*>(raw) + kHeader;
}

void scratchFree(void* block) {
  if (!block) return;
  void* raw = static_cast<char*>(block) - kHeader;
  if (capacityOf(raw) < kKeepFrom) return std::free(raw);
  auto& blocks = scratch.blocks;
  blocks.push_back(raw);
  if (blocks.size() > kKept) {
    auto smallest = std::min_element(blocks.begin(), blocks.end(),
                                     [](void* a, void* b) { return capacityOf(a) < capacityOf(b); });
    std::free(*smallest);
    blocks.erase(smallest);
  }
}

void* scratchRealloc(void* block, std::size_t size) {
  if (!block) return scratchMalloc(size);
  void* raw = static_cast<char*>(block) - kHeader;
  if (capacityOf(raw) >= size) return block;
  void* grown = scratchMalloc(size);
  if (!grown) return nullptr;
  std::memcpy(grown, block, capacityOf(raw));
  scratchFree(block);
  return grown;
}

}  // namespace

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
#define STBI_MALLOC(size) scratchMalloc(size)
#define STBI_REALLOC(block, size) scratchRealloc(block, size)
#define STBI_FREE(block) scratchFree(block)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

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
  // Decoded in the file's own channels and widened to RGBA here, in the one pass that
  // fills the texture anyway.
  stbi_uc* decoded = stbi_load_from_memory(data, size, &w, &h, &channels, 0);
  if (!decoded) {
    error = fmt::format("not a picture: {}", stbi_failure_reason());
    return nullptr;
  }
  const std::size_t count = std::size_t(w) * std::size_t(h);
  auto texture = std::make_shared<Texture>();
  texture->width = w;
  texture->height = h;
  texture->pixels.resize(count * 4);
  std::uint8_t* out = texture->pixels.data();
  const stbi_uc* in = decoded;
  switch (channels) {
    case 4: std::memcpy(out, in, count * 4); break;
    case 3:
      for (std::size_t i = 0; i < count; ++i, in += 3, out += 4) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
        out[3] = 255;
      }
      break;
    case 2:  // grey and alpha
      for (std::size_t i = 0; i < count; ++i, in += 2, out += 4) {
        out[0] = out[1] = out[2] = in[0];
        out[3] = in[1];
      }
      break;
    default:  // grey
      for (std::size_t i = 0; i < count; ++i, ++in, out += 4) {
        out[0] = out[1] = out[2] = in[0];
        out[3] = 255;
      }
      break;
  }
  stbi_image_free(decoded);
  return texture;
}

std::uint32_t Texture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::uint8_t* p = &pixels[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace hd
