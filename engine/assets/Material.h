#pragma once
// A shared surface: every renderer that uses a material shows its current colour, so
// recolouring the material recolours all of them at once.
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/math/Vec3.h"

namespace hd {

class Assets;

class Material : public Asset {
 public:
  static constexpr const char* kPrefix = "material";

  Color color{1, 1, 1, 1};
  std::string shader = "lit";
  std::string texture;  // sprite name, empty for none

  // Declared in content/materials.json: { "NAME": { "color": [r, g, b, a] } }.
  static std::unique_ptr<Material> load(Assets& assets, std::string_view name, std::string& error);
};

}  // namespace hd
