/*
 * Draws a laid-out screen of images and labels as textured quads. draw() walks the elements in
 * order, drawImage() and drawLabel() cut them into rectangles, and quad() appends six vertices for
 * each visible one to a shared list. When the texture or the picture/text kind changes, flush()
 * closes a batch, so batches keep the painting order that stands in for a depth test. The list is
 * then uploaded once and drawn batch by batch. init() must succeed before draw(), and both need
 * the GL context current.
 */
#include "engine/front/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/front/Matrix.h"
#include "engine/front/Shaders.h"
#include "engine/front/TextureCache.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"

namespace hd::front {

namespace {

// Rounds to nearest, so 0.5 becomes 127.5 and then 128. Clamping first keeps values outside 0 to 1
// from wrapping round in the byte.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

constexpr float kSpriteScale = 1.1f;  // an inline picture's height against the font size

}  // namespace

FontFiles FontFiles::fromSettings(const Settings& settings) {
  const std::filesystem::path dir = HOLDRIVE_FONT_DIR;
  FontFiles f;
  f.regular = settings.getString("font", (dir / "DejaVuSans.ttf").string());
  f.bold = settings.getString("fontBold", (dir / "DejaVuSans-Bold.ttf").string());
  return f;
}

// One piece of a laid-out line: a word, a space or an inline picture.
struct UiRenderer::TextItem {
  // Words and spaces fill codepoints, a Sprite fills only its name, and a Break carries neither
  // and keeps width 0.
  enum class Kind { Word, Space, Sprite, Break } kind = Kind::Word;
  std::vector<std::uint32_t> codepoints;
  std::string sprite;
  float width = 0;
};

UiRenderer::~UiRenderer() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool UiRenderer::init(const FontFiles& fonts, std::string& error) {
  picture_ = Shader::build("ui pictures", shaders::kUiVertex, shaders::kUiPictureFragment, error);
  if (!picture_) return false;
  text_ = Shader::build("ui text", shaders::kUiVertex, shaders::kUiTextFragment, error);
  if (!text_) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // The locations and component counts must match the inputs of kUiVertex. Colours travel as four
  // bytes and are normalised back to 0 to 1. The last attribute reads two floats starting at kind,
  // so outlineWidth has to follow kind directly in Vertex.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(Vertex, outline)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, kind)));
  glBindVertexArray(0);

  const FontFiles defaults = [] {
    const std::filesystem::path dir = HOLDRIVE_FONT_DIR;
    return FontFiles{dir / "DejaVuSans.ttf", dir / "DejaVuSans-Bold.ttf"};
  }();
  // Tries the configured file, then the default one. When both are the same path there is nothing
  // left to try, and null is returned without reading it twice.
  const auto open = [](const std::filesystem::path& file,
                       const std::filesystem::path& fallback) -> std::unique_ptr<Font> {
    std::string why;
    if (auto f = Font::load(file, why)) return f;
    Log::warningf("font {}: {}; using {}", file.string(), why, fallback.string());
    if (fallback == file) return nullptr;
    if (auto f = Font::load(fallback, why)) return f;
    Log::errorf("font {}: {}", fallback.string(), why);
    return nullptr;
  };
  regular_ = open(fonts.regular, defaults.regular);
  bold_ = open(fonts.bold, defaults.bold);
  // Missing fonts do not fail init: pictures still draw, and drawLabel() returns early when it has
  // no font. One readable face serves for both weights.
  if (!regular_ && !bold_) Log::error("no font could be read; labels are not drawn");
  return true;
}

// Closes the run of quads that share the current picture.
void UiRenderer::flush() {
  if (!batchTexture_) return;
  // A run begins where the last batch ended, so batches cover the vertex list without gaps or
  // overlaps. If nothing was added since then, no batch is made.
  const std::size_t begin = batches_.empty() ? 0 : batches_.back().first + batches_.back().count;
  if (vertices_.size() > begin) batches_.push_back({batchTexture_, batchText_, begin, vertices_.size() - begin});
}

void UiRenderer::quad(const Texture& tex, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                      float v1, Color color, float kind, Color outline, float outlineWidth, float clipRight) {
  if (x1 > clipRight) {  // the fill of a progress bar cuts its pictures from the right
    if (x0 >= clipRight) return;
    // The texture is cut in the same proportion as the quad, so a filling picture is uncovered
    // rather than squeezed. With x from 10 to 30, u from 0 to 1 and clipRight 25, u1 becomes 0.75.
    u1 = u0 + (u1 - u0) * (clipRight - x0) / (x1 - x0);
    x1 = clipRight;
  }
  // Empty and practically transparent quads are dropped before the batch check, so they cannot
  // split a run and cost a draw call.
  if (x1 <= x0 || y1 <= y0 || color.a <= 0.002f) return;
  const bool text = kind > 0.5f;
  if (&tex != batchTexture_ || text != batchText_) {
    flush();
    batchTexture_ = &tex;
    batchText_ = text;
  }
  Vertex v{};
  v.color[0] = toByte(color.r), v.color[1] = toByte(color.g), v.color[2] = toByte(color.b),
  v.color[3] = toByte(color.a);
  v.outline[0] = toByte(outline.r), v.outline[1] = toByte(outline.g), v.outline[2] = toByte(outline.b),
  v.outline[3] = toByte(outline.a);
  v.kind = kind;
  v.outlineWidth = outlineWidth;
  const auto corner = [&](float x, float y, float u, float w) {
    Vertex c = v;
    c.x = x, c.y = y, c.u = u, c.v = w;
    vertices_.push_back(c);
  };
  // Pictures are stored top row first, and the screen's y runs up: v0 is the top.
  corner(x0, y0, u0, v1);
  corner(x1, y0, u1, v1);
  corner(x1, y1, u1, v0);
  corner(x0, y0, u0, v1);
  corner(x1, y1, u1, v0);
  corner(x0, y1, u0, v0);
}

void UiRenderer::draw(const UiLayout& layout, int width, int height) {
  drawCalls_ = 0;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha gets its own factors so the target's coverage is not worn down: a half-transparent quad
  // over an opaque pixel leaves 0.5 + 1 × 0.5 = 1, where the colour factors would leave 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  const Mat4 proj = Mat4::ortho(0, static_cast<float>(width), 0, static_cast<float>(height));
  for (Shader* s : {text_.get(), picture_.get()}) {
    s->use();
    glUniformMatrix4fv(s->uniform("uProj"), 1, GL_FALSE, proj.m.data());
    glUniform1i(s->uniform("uTexture"), 0);
  }
  // The loop above used picture_ last, so that is the program now bound. Changing the order there
  // without changing this would draw the first batch with the wrong shader.
  const Shader* program = picture_.get();
  glBindVertexArray(vao_);
  batchTexture_ = nullptr;
  vertices_.clear();
  batches_.clear();
  for (const UiElement& el : layout.elements()) {
    if (el.alpha <= 0.002f) continue;
    // The image goes first so that a label on the same entity lies over it.
    if (auto* image = el.entity->get<Image>(); image && image->enabled()) drawImage(el, *image);
    if (auto* label = el.entity->get<Label>(); label && label->enabled()) drawLabel(el, *label);
  }
  flush();
  // One upload for the whole screen, then a draw per picture: a software renderer may
  // stop to finish earlier draws whenever a buffer they read is filled again.
  if (!vertices_.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
                 GL_STREAM_DRAW);
    for (const Batch& b : batches_) {
      Shader* want = b.text ? text_.get() : picture_.get();
      if (want != program) {
        program = want;
        want->use();
      }
      b.texture->bind(0);
      glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
      ++drawCalls_;
    }
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
}

void UiRenderer::drawImage(const UiElement& el, const Image& image) {
  Color c = image.color;
  c.a *= el.alpha;
  const UiBox& b = el.box;
  SpriteTexture sprite;
  if (image.sprite && !image.sprite->texture)
    sprite = textures_.sprite(image.sprite->name);
  else
    sprite.texture = &textures_.white();
  const Texture& tex = *sprite.texture;
  const float fill = image.filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
  const float clip = b.x0 + b.width() * fill;
  if (fill <= 0) return;

  if (image.sprite && image.sprite->texture) {
    // A sprite cut from a picture in memory: its rectangle counts rows from the bottom,
    // the picture stores them from the top.
    const hd::Texture& picture = *image.sprite->texture;
    const SpriteRect& r = image.sprite->rect;
    const float pw = static_cast<float>(std::max(picture.width, 1)),
                ph = static_cast<float>(std::max(picture.height, 1));
    // With a picture 100 rows high, a rectangle at y 20 and height 30 gets v0 = 1 - 50/100 = 0.5
    // for its top and v1 = 1 - 20/100 = 0.8 for its bottom.
    quad(textures_.picture(image.sprite->texture), b.x0, b.y0, b.x1, b.y1, r.x / pw, 1 - (r.y + r.height) / ph,
         (r.x + r.width) / pw, 1 - r.y / ph, c, 0, {}, 0, clip);
    return;
  }
  if (!sprite.border.any()) {
    quad(tex, b.x0, b.y0, b.x1, b.y1, 0, 0, 1, 1, c, 0, {}, 0, clip);
    return;
  }
  // Nine slices: the corners keep their size (one sprite pixel per canvas unit), the
  // edges stretch one way and the middle both; borders shrink to fit a small box.
  const SpriteBorder& br = sprite.border;
  const float tw = static_cast<float>(tex.width()), th = static_cast<float>(tex.height());
  float l = br.left * el.unit.x, r = br.right * el.unit.x, bo = br.bottom * el.unit.y, t = br.top * el.unit.y;
  const float sx = l + r > b.width() ? b.width() / (l + r) : 1.0f;
  const float sy = bo + t > b.height() ? b.height() / (bo + t) : 1.0f;
  // One factor for both axes keeps the corners' proportions. Borders of 30 and 30 in a box 40 wide
  // give 40/60, so each shrinks to 20 and the middle column has no width left, which quad() drops.
  const float k = std::min(sx, sy);
  l *= k, r *= k, bo *= k, t *= k;
  const float xs[4] = {b.x0, b.x0 + l, b.x1 - r, b.x1};
  const float ys[4] = {b.y0, b.y0 + bo, b.y1 - t, b.y1};
  const float us[4] = {0, br.left / tw, 1 - br.right / tw, 1};
  const float vs[4] = {1, 1 - br.bottom / th, br.top / th, 0};  // texture v of each y line (top row is v = 0)
  // Rows run from the bottom up while v runs down, so the upper line's vs[iy + 1] is passed as v0.
  // The clip applies to each slice, which lets a partial fill end inside any column.
  for (int iy = 0; iy < 3; ++iy)
    for (int ix = 0; ix < 3; ++ix)
      quad(tex, xs[ix], ys[iy], xs[ix + 1], ys[iy + 1], us[ix], vs[iy + 1], us[ix + 1], vs[iy], c, 0, {}, 0, clip);
}

void UiRenderer::drawLabel(const UiElement& el, const Label& label) {
  Font* font = label.bold ? (bold_ ? bold_.get() : regular_.get()) : (regular_ ? regular_.get() : bold_.get());
  if (!font || label.text.empty()) return;
  const float px = label.fontSize * el.unit.y;
  if (px <= 0.5f) return;
  const float k = px / Font::kBakeSize;

  // Words, spaces, breaks and pictures, measured at this size.
  std::vector<TextItem> items;
  for (const RichRun& run : parseRichText(label.text)) {
    if (run.kind == RichRun::Kind::Sprite) {
      TextItem it;
      it.kind = TextItem::Kind::Sprite;
      it.sprite = run.text;
      const SpriteTexture s = textures_.sprite(run.text);
      // A missing picture takes a square place in the line, and a texture of height 0 is kept out
      // of the division.
      const float aspect = s.missing || s.texture->height() == 0
                               ? 1.0f
                               : static_cast<float>(s.texture->width()) / static_cast<float>(s.texture->height());
      it.width = px * kSpriteScale * aspect;
      items.push_back(std::move(it));
      continue;
    }
    std::size_t i = 0;
    while (i < run.text.size()) {
      const std::uint32_t cp = nextCodepoint(run.text, i);
      const TextItem::Kind kind = cp == '\n'  ? TextItem::Kind::Break
                                  : cp == ' ' ? TextItem::Kind::Space
                                              : TextItem::Kind::Word;
      // Neighbouring letters join one word even across runs, so a change of run gives no place to
      // wrap. Each space is an item of its own, which lets the wrapping below trim them one by
      // one.
      if (kind != TextItem::Kind::Word || items.empty() || items.back().kind != TextItem::Kind::Word) {
        items.push_back({});
        items.back().kind = kind;
      }
      if (kind == TextItem::Kind::Break) continue;
      TextItem& it = items.back();
      // Kerning applies only inside an item. The drawing loop must add the same kerning and
      // advances, or centred and right-aligned lines would miss their place.
      if (!it.codepoints.empty()) it.width += font->kerning(it.codepoints.back(), cp) * k;
      it.codepoints.push_back(cp);
      it.width += font->glyph(cp).advance * k;
    }
  }

  // Greedy wrapping to the box's width; a word longer than the box gets a line alone.
  struct Line {
    std::size_t first, last;  // items [first, last)
    float width;
  };
  std::vector<Line> lines;
  const float maxWidth = el.box.width();
  std::size_t start = 0;
  float w = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const TextItem& it = items[i];
    if (it.kind == TextItem::Kind::Break) {
      lines.push_back({start, i, w});
      start = i + 1, w = 0;
      continue;
    }
    // Half a pixel of slack absorbs rounding. In a box 100 wide, a word of 60, a space of 5 and a
    // word of 50 come to 115, so the line closes; the space is trimmed, leaving width 60, and the
    // second word starts the next line. The w > 0 test keeps an overlong first word from closing
    // an empty line.
    if (it.kind != TextItem::Kind::Space && w > 0 && w + it.width > maxWidth + 0.5f) {
      std::size_t end = i;
      float lw = w;
      while (end > start && items[end - 1].kind == TextItem::Kind::Space) lw -= items[--end].width;
      lines.push_back({start, end, lw});
      start = i, w = 0;
    }
    if (it.kind == TextItem::Kind::Space && w == 0 && start == i && !lines.empty()) {
      start = i + 1;  // a wrapped line does not begin with the space that broke it
      continue;
    }
    w += it.width;
  }
  // The last line is added even when it is empty, so a newline at the end of the text still counts
  // towards the block's height.
  lines.push_back({start, items.size(), w});

  const float lineHeight = font->lineHeight() * k;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // Centres the block vertically, y running up. In a box from 0 to 100, two lines of 20 with an
  // ascent of 15 put the first baseline at 50 + 20 - 15 = 55 and the second at 35.
  float baseline = (el.box.y0 + el.box.y1) / 2 + blockHeight / 2 - font->ascent() * k;
  Color color = label.color;
  color.a *= el.alpha;
  const bool outlined = label.outline.a > 0;
  // The shader mixes outline and fill colours along the soft edge even at width 0. Using the
  // label's own colour there keeps a foreign tint off the rim of plain text.
  Color outline = outlined ? label.outline : color;
  if (outlined) outline.a *= el.alpha;
  // In distance-field units: the glyph's edge is at 0.5, so the outline reaches out to 0.3.
  const float outlineWidth = outlined ? 0.2f : 0.0f;
  const Texture& atlas = font->atlas();

  // The shadow pass goes first so no letter's shadow falls over its neighbour.
  const float top = baseline;
  for (int pass = label.shadow ? 0 : 1; pass < 2; ++pass) {
    const bool shadowPass = pass == 0;
    // The shadow falls right and down in proportion to the text size: at 50 pixels it moves 2
    // across and 3 down.
    const float dx = shadowPass ? px * 0.04f : 0, dy = shadowPass ? px * 0.06f : 0;
    const Color sh{0, 0, 0, 0.35f * color.a};
    baseline = top;
    for (const Line& line : lines) {
      // 0 is left and 2 is right; any other value centres the line.
      float x = label.alignment == 0   ? el.box.x0
                : label.alignment == 2 ? el.box.x1 - line.width
                                       : (el.box.x0 + el.box.x1 - line.width) / 2;
      for (std::size_t i = line.first; i < line.last; ++i) {
        const TextItem& it = items[i];
        if (it.kind == TextItem::Kind::Sprite) {
          // Inline pictures cast no shadow but still advance x in both passes, so the letters
          // after them line up with their shadows.
          if (!shadowPass) {
            const SpriteTexture s = textures_.sprite(it.sprite);
            const float h = px * kSpriteScale;
            // Centres the picture between the font's ascent and descent instead of standing it on
            // the baseline. It takes the element's alpha but not the label's colour.
            const float mid = baseline + (font->ascent() + font->descent()) * k / 2;
            quad(*s.texture, x, mid - h / 2, x + it.width, mid + h / 2, 0, 0, 1, 1, Color{1, 1, 1, el.alpha});
          }
          x += it.width;
          continue;
        }
        if (it.kind == TextItem::Kind::Space) {
          x += it.width;
          continue;
        }
        std::uint32_t prev = 0;
        for (std::uint32_t cp : it.codepoints) {
          if (prev) x += font->kerning(prev, cp) * k;
          const Glyph& g = font->glyph(cp);
          if (g.visible) {
            const float gx0 = x + g.x0 * k + dx, gx1 = x + g.x1 * k + dx, gy0 = baseline + g.y0 * k - dy,
                        gy1 = baseline + g.y1 * k - dy;
            // The shadow uses one colour for fill and outline and keeps the outline's width, so it
            // is as broad as the outlined letter above it.
            if (shadowPass)
              quad(atlas, gx0, gy0, gx1, gy1, g.u0, g.v0, g.u1, g.v1, sh, 1, sh, outlineWidth);
            else
              quad(atlas, gx0, gy0, gx1, gy1, g.u0, g.v0, g.u1, g.v1, color, 1, outline, outlineWidth);
          }
          x += g.advance * k;
          prev = cp;
        }
      }
      baseline -= lineHeight;
    }
  }
}

}  // namespace hd::front
