#pragma once
// The game's sound effects as recipes. Each renders one mono clip at kSampleRate with
// its own fixed seed; the file name is the clip's name plus ".wav", the name scene data
// refers to as "clip:NAME".
#include <span>

#include "Dsp.h"

namespace soundgen {

struct Recipe {
  const char* name;
  // Loops repeat without a seam; one-shots start and end in silence.
  bool loops;
  Signal (*render)();
};

[[nodiscard]] std::span<const Recipe> recipes();

}  // namespace soundgen
