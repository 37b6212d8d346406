#include "engine/assets/Assets.h"

#include "engine/core/Log.h"

namespace hd {

std::filesystem::path Assets::templateFile(std::string_view name) {
  if (!templatesIndexed_) {
    templatesIndexed_ = true;
    for (const char* folder : {"templates", "levels"}) {
      const auto root = contentDir_ / folder;
      std::error_code ec;
      if (!std::filesystem::is_directory(root, ec)) continue;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root, ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        const std::string stem = entry.path().stem().string();
        if (!templateIndex_.emplace(stem, entry.path()).second)
          Log::warningf("two templates are named '{}': {} is ignored", stem, entry.path().string());
      }
    }
  }
  auto it = templateIndex_.find(name);
  return it == templateIndex_.end() ? std::filesystem::path{} : it->second;
}

}  // namespace hd
