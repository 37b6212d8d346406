#pragma once
// Draws the UI model over the 3D view: Images (sprite, colour, nine-slice borders, the
// horizontal fill of progress bars) and Labels (TrueType text through a distance
// field, inline <sprite name=X> pictures, outline and drop shadow), each faded by its
// canvas groups, in the order UiLayout gives.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/front/Font.h"
#include "engine/front/gl/Shader.h"
#include "engine/math/Vec3.h"
#include "engine/ui/UiLayout.h"

namespace hd {
class Image;
class Label;
}  // namespace hd

namespace hd {
class Settings;
}

namespace hd::front {

class TextureCache;
class Texture;

struct FontFiles {
  std::filesystem::path regular;
  std::filesystem::path bold;
  // The font files to use: the settings "font" and "fontBold" when they name a file,
  // otherwise DejaVu Sans from the system's font folder.
  static FontFiles fromSettings(const Settings& settings);
};

class UiRenderer {
 public:
  explicit UiRenderer(TextureCache& textures) : textures_(textures) {}
  ~UiRenderer();
  // Shader and fonts. A font that can't be read logs its file and the other (or the
  // default) is used; only a UI with no font at all draws no text.
  bool init(const FontFiles& fonts, std::string& error);
  void draw(const UiLayout& layout, int width, int height);
  [[nodiscard]] int drawCalls() const { return drawCalls_; }

 private:
  struct Vertex {
    float x, y, u, v;
    std::uint8_t color[4];
    std::uint8_t outline[4];
    float kind, outlineWidth;
  };
  struct TextItem;

  void drawImage(const UiElement& el, const Image& image);
  void drawLabel(const UiElement& el, const Label& label);
  void quad(const Texture& tex, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
            Color color, float kind = 0, Color outline = {}, float outlineWidth = 0, float clipRight = 1e9f);
  void flush();

  TextureCache& textures_;
  std::unique_ptr<Shader> picture_, text_;
  std::unique_ptr<Font> regular_, bold_;
  GLuint vao_ = 0, vbo_ = 0;
  struct Batch {
    const Texture* texture;
    bool text;
    std::size_t first, count;
  };
  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  const Texture* batchTexture_ = nullptr;
  bool batchText_ = false;
  int drawCalls_ = 0;
};

}  // namespace hd::front
