/*
 * Bakes glyphs on demand as signed distance fields into one single-channel atlas and keeps their
 * metrics by code point. The load step reads the font and fixes the scale that all metrics and
 * pictures share. A first request for a glyph draws it into memory and marks the atlas changed;
 * atlas then uploads it, so the glyphs of a text must be requested before the texture is taken.
 * Strings are split into code points by nextCodepoint.
 */
#include "engine/front/Font.h"

#include <stb_truetype.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace hd::front {

struct Font::Impl {
  stbtt_fontinfo info{};
};

std::unique_ptr<Font> Font::load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "no such file";
    return nullptr;
  }
  auto font = std::unique_ptr<Font>(new Font());
  // stb_truetype keeps a pointer into these bytes instead of copying them, so file_ must stay
  // unchanged as long as impl_ is used.
  font->file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  font->impl_ = std::make_unique<Impl>();
  // The length is tested before stb reads the header, as stb does no bounds checks of its own.
  const int offset = font->file_.size() > 12 ? stbtt_GetFontOffsetForIndex(font->file_.data(), 0) : -1;
  if (offset < 0 || !stbtt_InitFont(&font->impl_->info, font->file_.data(), offset)) {
    error = "not a TrueType font";
    return nullptr;
  }
  font->scale_ = stbtt_ScaleForMappingEmToPixels(&font->impl_->info, kBakeSize);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font->impl_->info, &ascent, &descent, &gap);
  font->ascent_ = static_cast<float>(ascent) * font->scale_;
  font->descent_ = static_cast<float>(descent) * font->scale_;
  font->lineGap_ = static_cast<float>(gap) * font->scale_;
  font->pixels_.assign(static_cast<std::size_t>(font->atlasSize_ * font->atlasSize_), 0);
  return font;
}

Font::~Font() = default;

const Glyph& Font::glyph(std::uint32_t cp) {
  if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
  auto& info = impl_->info;
  const int index = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
  if (index == 0 && cp != 0xFFFD && cp != '?') {
    const Glyph& fallback = glyph(stbtt_FindGlyphIndex(&info, 0xFFFD) ? 0xFFFDu : static_cast<std::uint32_t>('?'));
    return glyphs_.emplace(cp, fallback).first->second;
  }
  Glyph g;
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&info, index, &advance, &bearing);
  g.advance = static_cast<float>(advance) * scale_;
  int w = 0, h = 0, xoff = 0, yoff = 0;
  // 128 is the edge; one atlas pixel of distance is 128/kPadding steps, so the field
  // fades to nothing exactly kPadding pixels out.
  unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale_, index, kPadding, 128, 128.0f / kPadding, &w, &h, &xoff, &yoff);
  // A space has no picture: it skips this block and keeps only its advance.
  if (sdf && w > 0 && h > 0) {
    // Glyphs fill rows from left to right with a pixel between them, so filtering doesn't pick up
    // a neighbour. In a 1024 wide atlas with the pen at 1000, a glyph 40 wide starts a new row, 31
    // pixels lower if the tallest in the last one was 30.
    if (penX_ + w + 1 > atlasSize_) {
      penX_ = 1;
      penY_ += rowHeight_ + 1;
      rowHeight_ = 0;
    }
    // When no room is left the glyph isn't drawn, but its advance still spaces the text.
    if (penY_ + h + 1 <= atlasSize_) {
      for (int y = 0; y < h; ++y)
        std::memcpy(&pixels_[static_cast<std::size_t>((penY_ + y) * atlasSize_ + penX_)], sdf + y * w,
                    static_cast<std::size_t>(w));
      const float inv = 1.0f / static_cast<float>(atlasSize_);
      g.u0 = static_cast<float>(penX_) * inv;
      g.v0 = static_cast<float>(penY_) * inv;
      g.u1 = static_cast<float>(penX_ + w) * inv;
      g.v1 = static_cast<float>(penY_ + h) * inv;
      // stb's offsets run y down from the baseline; ours run y up.
      g.x0 = static_cast<float>(xoff);
      g.x1 = static_cast<float>(xoff + w);
      // With yoff -30 and h 40 the box runs from 30 above the baseline to 10 below it.
      g.y1 = static_cast<float>(-yoff);
      g.y0 = static_cast<float>(-yoff - h);
      g.visible = true;
      penX_ += w + 1;
      rowHeight_ = std::max(rowHeight_, h);
      dirty_ = true;
    }
  }
  if (sdf) stbtt_FreeSDF(sdf, nullptr);
  return glyphs_.emplace(cp, g).first->second;
}

float Font::kerning(std::uint32_t left, std::uint32_t right) const {
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left), static_cast<int>(right))) *
         scale_;
}

const Texture& Font::atlas() {
  if (dirty_ || !texture_) {
    if (!texture_)
      texture_ = Texture::alpha(atlasSize_, atlasSize_, pixels_.data());
    else {
      texture_->bind(0);
      // Rows are one byte per pixel with no padding, while OpenGL assumes rows aligned to four
      // bytes by default.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlasSize_, atlasSize_, GL_RED, GL_UNSIGNED_BYTE, pixels_.data());
    }
    dirty_ = false;
  }
  return *texture_;
}

// Decodes one UTF-8 sequence at i, which must be inside the string, and moves i past it. The bytes
// E2 82 AC give 0x2, then 0x82, then 0x20AC, and i grows by 3. Malformed input gives U+FFFD and
// moves on one byte, so a caller's loop keeps advancing and picks up at the next byte.
std::uint32_t nextCodepoint(const std::string& s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = byte(i);
  int extra = 0;
  std::uint32_t cp = 0;
  if (c < 0x80) {
    ++i;
    return c;
  }
  if ((c & 0xE0) == 0xC0)
    extra = 1, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0)
    extra = 2, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0)
    extra = 3, cp = c & 0x07;
  else {
    ++i;
    return 0xFFFD;
  }
  // A sequence cut off by the end of the string is refused before its missing bytes are read: at i
  // = 5 of 7, two more bytes would need index 7.
  if (i + static_cast<std::size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const unsigned char cc = byte(i + static_cast<std::size_t>(k));
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += static_cast<std::size_t>(extra) + 1;
  return cp;
}

}  // namespace hd::front
