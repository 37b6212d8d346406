#pragma once
// One object tree from content, kept as a prototype that spawn copies. The prototype is
// never part of a world and receives no hooks.
#include <memory>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/scene/Entity.h"

namespace hd {

class Assets;

class Template : public Asset {
 public:
  static constexpr const char* kPrefix = "template";
  // Read-only once built, so one no longer asked for can be read again from its file.
  static constexpr bool kMayBeLetGo = true;

  std::unique_ptr<Entity> root;

  // content/templates/**/NAME.json or content/levels/**/NAME.json.
  static std::unique_ptr<Template> load(Assets& assets, std::string_view name, std::string& error);
};

}  // namespace hd
