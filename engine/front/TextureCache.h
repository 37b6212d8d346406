#pragma once
// Sprite pictures on the GPU by name, loaded on first use from content/sprites/NAME.png.
// A missing or unreadable picture logs its file once and draws as a plain white quad
// (tinted by the image's colour), so a bad file never stops a screen from showing.
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/front/gl/Texture.h"
#include "engine/web/Texture.h"

namespace hd::front {

// Nine-slice borders of a sprite, in its pixels: left, bottom, right, top. Declared in
// content/sprites/slices.json as { "Button": [l, b, r, t] }.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  [[nodiscard]] bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct SpriteTexture {
  const Texture* texture = nullptr;
  SpriteBorder border;
  bool missing = false;
};

class TextureCache {
 public:
  explicit TextureCache(std::filesystem::path contentDir);
  ~TextureCache();

  [[nodiscard]] SpriteTexture sprite(const std::string& name);
  // A picture made at run time (a downloaded advertisement): uploaded on first use and
  // kept while the picture itself lives.
  [[nodiscard]] const Texture& picture(const std::shared_ptr<const hd::Texture>& picture);
  [[nodiscard]] const Texture& white();

 private:
  std::filesystem::path contentDir_;
  std::map<std::string, std::unique_ptr<Texture>, std::less<>> loaded_;
  std::map<std::string, SpriteBorder, std::less<>> borders_;
  std::map<std::string, bool, std::less<>> missing_;
  struct Uploaded {
    std::weak_ptr<const hd::Texture> source;  // a new picture may come at a freed one's address
    std::unique_ptr<Texture> texture;
  };
  std::map<const hd::Texture*, Uploaded> pictures_;
  std::unique_ptr<Texture> white_;
};

}  // namespace hd::front
