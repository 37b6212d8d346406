#pragma once
// What a level template must hold for the flow controller to build it: a `Level` with
// its colours on the root, exactly one path container for the player's car (paths that
// a traffic car's path follower uses are the traffic's), found before any other and
// starting at the level's origin, and exactly one `FinishPointSc`.
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Template.h"

namespace hd {

// Empty when the level can be played, else why not, in words for the log.
std::string checkLevelTemplate(const Entity& root);

// The check of each template, made on first asking and kept while the template lives
// (a loaded template does not change), so a retry does not walk the level again.
class LevelChecks {
 public:
  [[nodiscard]] const std::string& of(const Template& level);

 private:
  struct Checked {
    Ref<Template> level;  // null once that template is gone, when the address may be reused
    std::string reason;
  };
  std::unordered_map<const Template*, Checked> checked_;
};

}  // namespace hd
