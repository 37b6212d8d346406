#pragma once
// Reads scene and template files into free prototype trees.
//
// An object: { "name", "tag", "active", "static", "position", "rotation" (Euler
// degrees), "scale", "components": [ { "type": "Name", "enabled": true, <fields> } ],
// "children": [ objects ] }, or { "template": "name", <the same keys as overrides> }
// for a copy of a template. Keys starting with "//" are comments. References:
// "@Root/Child" (an object of the same file), "@Root/Child#Type" (one of its
// components), "clip:", "material:", "sprite:", "template:" + name.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Entity.h"
#include "engine/scene/FieldCodec.h"

namespace hd {

class Assets;
class StaticBaker;

struct LoadedObjects {
  std::vector<std::unique_ptr<Entity>> roots;
  std::vector<std::string> errors;  // each names the file, the object and the field
};

// With a `baker`, static scenery is folded as it is read (see StaticBake.h).
LoadedObjects loadObjects(const Json& objects, const std::string& file, Assets& assets, StaticBaker* baker = nullptr);
// The same, using the parsed tree up as it reads, so the tree and what is built from it
// are never in memory whole together.
LoadedObjects loadObjects(Json&& objects, const std::string& file, Assets& assets, StaticBaker* baker = nullptr);
// Parses a JSON file; false with a message naming the file when it cannot.
bool readJsonFile(const std::filesystem::path& file, Json& out, std::string& error);
std::string joinErrors(const std::vector<std::string>& errors);

}  // namespace hd
