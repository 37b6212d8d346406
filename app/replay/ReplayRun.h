#pragma once
// Plays a recording back: the same pointer and the same presses on the same frames.
#include "app/replay/Recording.h"

#include <string>

namespace hd {

class World;

struct ReplayResult {
  bool ok = false;
  std::string error;  // set when a recorded press found no button
  EndState end;
};

ReplayResult replay(World& world, const Recording& recording);

}  // namespace hd
