#include "engine/assets/Material.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace hd {

namespace {
// The declarations file is read once per content folder.
const nlohmann::json& declarations(const std::filesystem::path& contentDir) {
  static std::filesystem::path loadedFrom;
  static nlohmann::json table = nlohmann::json::object();
  if (loadedFrom != contentDir) {
    loadedFrom = contentDir;
    table = nlohmann::json::object();
    std::ifstream in(contentDir / "materials.json");
    if (in) {
      try {
        in >> table;
      } catch (const std::exception& e) {
        Log::errorf("{}: {}", (contentDir / "materials.json").string(), e.what());
        table = nlohmann::json::object();
      }
    }
  }
  return table;
}
}  // namespace

std::unique_ptr<Material> Material::load(Assets& assets, std::string_view name, std::string& error) {
  const auto& table = declarations(assets.contentDir());
  auto it = table.find(std::string(name));
  if (it == table.end() || !it->is_object()) {
    error = "material '" + std::string(name) + "' is not declared in materials.json";
    return nullptr;
  }
  auto m = std::make_unique<Material>();
  const auto& c = it->value("color", nlohmann::json::array({1, 1, 1, 1}));
  if (c.is_array() && c.size() >= 3) {
    m->color = {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), c.size() > 3 ? c[3].get<float>() : 1.0f};
  }
  m->shader = it->value("shader", std::string("lit"));
  m->texture = it->value("texture", std::string());
  return m;
}

}  // namespace hd
