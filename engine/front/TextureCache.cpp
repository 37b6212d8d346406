/*
 * Turns sprite names and in-memory pictures into GL textures, building each on the first request
 * and reusing it afterwards. The constructor reads the nine-slice borders once; sprite() then
 * pairs a name's border with its texture, or hands out the white texel once a load has failed.
 * Callers get bare pointers and references to textures the cache owns, so it must outlive any
 * drawing that uses them.
 */
#include "engine/front/TextureCache.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace hd::front {

TextureCache::TextureCache(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {
  const auto file = contentDir_ / "sprites" / "slices.json";
  std::ifstream in(file);
  if (!in) return;
  try {
    const auto j = nlohmann::json::parse(in);
    for (auto it = j.begin(); it != j.end(); ++it) {
      const auto& v = it.value();
      // A malformed entry is reported and skipped while the others still count; a syntax error
      // throws before the loop, so no borders are kept.
      if (v.is_array() && v.size() == 4 && v[0].is_number() && v[1].is_number() && v[2].is_number() && v[3].is_number())
        borders_[it.key()] = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
      else
        Log::errorf("{}: '{}' must be [left, bottom, right, top]", file.string(), it.key());
    }
  } catch (const std::exception& e) {
    Log::errorf("{}: {}", file.string(), e.what());
  }
}

TextureCache::~TextureCache() = default;

const Texture& TextureCache::white() {
  if (!white_) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    white_ = std::make_unique<Texture>(1, 1, px, false);
  }
  return *white_;
}

SpriteTexture TextureCache::sprite(const std::string& name) {
  SpriteTexture out;
  if (auto b = borders_.find(name); b != borders_.end()) out.border = b->second;
  if (auto it = loaded_.find(name); it != loaded_.end()) {
    out.texture = it->second.get();
    return out;
  }
  if (missing_.count(name)) {
    out.texture = &white();
    out.border = {};
    out.missing = true;
    return out;
  }
  const auto file = contentDir_ / "sprites" / (name + ".png");
  std::string error;
  auto tex = Texture::load(file, error);
  if (!tex) {
    Log::warningf("sprite '{}' ({}): {}; drawn as a plain quad", name, file.string(), error);
    // Recorded before the call below, which then takes the missing branch; without this it would
    // load and recurse without end.
    missing_[name] = true;
    return sprite(name);
  }
  out.texture = tex.get();
  loaded_.emplace(name, std::move(tex));
  return out;
}

const Texture& TextureCache::picture(const std::shared_ptr<const hd::Texture>& picture) {
  // A dead picture's texture is freed by the next call here, not at the moment the picture dies.
  std::erase_if(pictures_, [](const auto& entry) { return entry.second.source.expired(); });
  Uploaded& slot = pictures_[picture.get()];
  if (!slot.texture || slot.source.lock() != picture) {
    slot.source = picture;
    slot.texture = std::make_unique<Texture>(picture->width, picture->height, picture->pixels.data());
  }
  return *slot.texture;
}

}  // namespace hd::front
