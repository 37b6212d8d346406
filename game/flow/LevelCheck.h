#pragma once
// What a level template must hold for the flow controller to build it: a `Level` with
// its colours on the root, exactly one path container for the player's car (paths that
// a traffic car's path follower uses are the traffic's), found before any other and
// starting at the level's origin, and exactly one `FinishPointSc`.
#include "engine/scene/Entity.h"

#include <string>

namespace hd {

// Empty when the level can be played, else why not, in words for the log.
std::string checkLevelTemplate(const Entity& root);

}  // namespace hd
