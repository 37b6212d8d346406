/*
 * Makes sprites in two ways: one derives a picture's path from a name and leaves the texture null,
 * the other cuts a rectangle from a picture in memory and shares its ownership.
 */
#include "engine/assets/Sprite.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace hd {

std::unique_ptr<Sprite> Sprite::load(Assets& assets, std::string_view name, std::string&) {
  auto s = std::make_unique<Sprite>();
  s->file = assets.contentDir() / "sprites" / (std::string(name) + ".png");
  // With an error code the check does not throw; a failed check counts as missing and only warns.
  std::error_code ec;
  if (!std::filesystem::exists(s->file, ec)) Log::warningf("sprite '{}' has no picture at {}", name, s->file.string());
  return s;
}

std::unique_ptr<Sprite> Sprite::create(std::shared_ptr<const Texture> texture, SpriteRect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) return nullptr;
  auto s = std::make_unique<Sprite>();
  const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
  s->rect.x = std::clamp(rect.x, 0.0f, w);
  s->rect.y = std::clamp(rect.y, 0.0f, h);
  // Needs x clamped first: in a picture 100 wide, x 90 and width 50 leave a width of 10.
  s->rect.width = std::clamp(rect.width, 0.0f, w - s->rect.x);
  s->rect.height = std::clamp(rect.height, 0.0f, h - s->rect.y);
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  s->name = "picture " + std::to_string(texture->width) + "x" + std::to_string(texture->height);
  s->texture = std::move(texture);
  return s;
}

}  // namespace hd
