#pragma once
// A TrueType font rendered as a signed distance field: each glyph is baked once, on
// first use, into a shared atlas, and drawn crisp at any size with an optional outline.
// A font file that is missing or unreadable logs its path; the caller then falls back.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/front/gl/Texture.h"

namespace hd::front {

struct Glyph {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad around the pen position at bake size, y up
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
  float advance = 0;
  bool visible = false;
};

class Font {
 public:
  static constexpr float kBakeSize = 48;  // pixels per em in the atlas
  static constexpr int kPadding = 6;      // distance-field reach around each glyph, in atlas pixels

  static std::unique_ptr<Font> load(const std::filesystem::path& file, std::string& error);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // The glyph of `codepoint`, baked on first use; a code point the font lacks comes back
  // as the font's replacement glyph.
  const Glyph& glyph(std::uint32_t codepoint);
  [[nodiscard]] float kerning(std::uint32_t left, std::uint32_t right) const;
  [[nodiscard]] float ascent() const { return ascent_; }    // at bake size
  [[nodiscard]] float descent() const { return descent_; }  // negative
  [[nodiscard]] float lineHeight() const { return ascent_ - descent_ + lineGap_; }
  // The atlas, with every glyph baked so far uploaded.
  const Texture& atlas();

 private:
  Font() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
  std::vector<std::uint8_t> file_;
  std::unordered_map<std::uint32_t, Glyph> glyphs_;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0, scale_ = 1;
  int atlasSize_ = 1024, penX_ = 1, penY_ = 1, rowHeight_ = 0;
  std::vector<std::uint8_t> pixels_;
  std::unique_ptr<Texture> texture_;
  bool dirty_ = true;
};

// Decodes the next UTF-8 code point of `s` at `i` and moves `i` past it; a broken
// sequence reads as U+FFFD, one byte at a time.
std::uint32_t nextCodepoint(const std::string& s, std::size_t& i);

}  // namespace hd::front
