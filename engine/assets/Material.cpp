/*
 * Turns a named JSON declaration into a Material. load looks the name up in one table, which
 * declarations merges from the content folder's files through readDeclarations, and lays the
 * colour, shader and texture it finds over the defaults. Unusable files and fields are logged and
 * passed over; only a name without an object declaration fails the load.
 */
#include "engine/assets/Material.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/FloatRange.h"
#include "engine/core/Log.h"

namespace hd {

namespace {
// Adds one file's entries to the table. A file that cannot be opened is passed over silently, and
// one that does not parse adds nothing, since it is read into a separate value first.
void readDeclarations(const std::filesystem::path& file, nlohmann::json& table) {
  std::ifstream in(file);
  if (!in) return;
  nlohmann::json part;
  try {
    in >> part;
  } catch (const std::exception& e) {
    Log::errorf("{}: {}", file.string(), e.what());
    return;
  }
  if (!part.is_object()) {
    Log::errorf("{}: expected an object of materials by name", file.string());
    return;
  }
  for (auto it = part.begin(); it != part.end(); ++it) {
    // Earlier files win, so materials.json takes precedence over the parts, and a part over those
    // sorted after it.
    if (table.contains(it.key()))
      Log::warningf("{}: material '{}' is declared twice; the first stays", file.string(), it.key());
    else
      table[it.key()] = it.value();
  }
}

// The declarations are read once per content folder: content/materials.json first,
// then content/materials/*.json in name order, so each part of the game can keep its
// own file.
const nlohmann::json& declarations(const std::filesystem::path& contentDir) {
  // The table is shared by every store in the process and rebuilt when a different folder is asked
  // for, which replaces the contents behind references returned earlier.
  static std::filesystem::path loadedFrom;
  static nlohmann::json table = nlohmann::json::object();
  if (loadedFrom != contentDir) {
    loadedFrom = contentDir;
    table = nlohmann::json::object();
    readDeclarations(contentDir / "materials.json", table);
    std::vector<std::filesystem::path> parts;
    // With the error code given, a missing materials folder yields an empty walk instead of an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(contentDir / "materials", ec))
      if (entry.is_regular_file() && entry.path().extension() == ".json") parts.push_back(entry.path());
    // Directory order is unspecified; sorting makes the winner among duplicate names the same on
    // every machine.
    std::sort(parts.begin(), parts.end());
    for (const auto& p : parts) readDeclarations(p, table);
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
  // A bad part of a declaration keeps that part's default, so a typo in a colour shows
  // as white instead of failing the scene.
  const auto bad = [&](const char* what) { Log::errorf("materials: '{}': {}; the default is used", name, what); };
  if (auto c = it->find("color"); c != it->end()) {
    // Components are checked as doubles before they are narrowed to float, and one bad component
    // rejects the whole colour. [1, 0.5, 0] passes and gets alpha 1; [1, 0.5] keeps the default.
    const bool ok = c->is_array() && (c->size() == 3 || c->size() == 4) &&
                    std::all_of(c->begin(), c->end(),
                                [](const nlohmann::json& v) { return v.is_number() && fitsFloat(v.get<double>()); });
    if (ok)
      m->color = {(*c)[0].get<float>(), (*c)[1].get<float>(), (*c)[2].get<float>(),
                  c->size() > 3 ? (*c)[3].get<float>() : 1.0f};
    else
      bad("\"color\" must be [r, g, b] or [r, g, b, a]");
  }
  if (auto sh = it->find("shader"); sh != it->end()) {
    if (sh->is_string())
      m->shader = sh->get<std::string>();
    else
      bad("\"shader\" must be a name");
  }
  if (auto tex = it->find("texture"); tex != it->end()) {
    if (tex->is_string())
      m->texture = tex->get<std::string>();
    else
      bad("\"texture\" must be a sprite name");
  }
  return m;
}

}  // namespace hd
