#include "engine/assets/Sprite.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace hd {

std::unique_ptr<Sprite> Sprite::load(Assets& assets, std::string_view name, std::string&) {
  auto s = std::make_unique<Sprite>();
  s->file = assets.contentDir() / "sprites" / (std::string(name) + ".png");
  std::error_code ec;
  if (!std::filesystem::exists(s->file, ec)) Log::warningf("sprite '{}' has no picture at {}", name, s->file.string());
  return s;
}

}  // namespace hd
