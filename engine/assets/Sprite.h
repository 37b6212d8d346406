#pragma once
// A picture by name, drawn by the front end from content/sprites/NAME.png. Headless it
// is only a name, so a missing file is a warning, not a load error.
//
// A sprite may instead be cut at run time from a picture in memory (a downloaded
// advertisement): it then shares that texture, and whoever made it owns it, so an
// image that shows it holds only a Ref.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/math/Vec3.h"
#include "engine/web/Texture.h"

namespace hd {

class Assets;

// A part of a picture in its pixels, from the bottom left corner.
struct SpriteRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class Sprite : public Asset {
 public:
  static constexpr const char* kPrefix = "sprite";

  std::filesystem::path file;

  // Set only for a sprite made from a picture in memory.
  std::shared_ptr<const Texture> texture;
  SpriteRect rect;
  Vec2 pivot{0.5f, 0.5f};  // in the rectangle, 0..1 each way
  float pixelsPerUnit = 100;

  static std::unique_ptr<Sprite> load(Assets& assets, std::string_view name, std::string& error);
  // The part `rect` of `texture`, clamped to the picture. Null for a null texture.
  static std::unique_ptr<Sprite> create(std::shared_ptr<const Texture> texture, SpriteRect rect, Vec2 pivot,
                                        float pixelsPerUnit);
};

}  // namespace hd
