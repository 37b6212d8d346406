#pragma once
// A picture by name, drawn by the front end from content/sprites/NAME.png. Headless it
// is only a name, so a missing file is a warning, not a load error.
#include "engine/assets/Asset.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace hd {

class Assets;

class Sprite : public Asset {
public:
  static constexpr const char* kPrefix = "sprite";

  std::filesystem::path file;

  static std::unique_ptr<Sprite> load(Assets& assets, std::string_view name, std::string& error);
};

}  // namespace hd
