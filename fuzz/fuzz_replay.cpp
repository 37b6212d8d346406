// Replay files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/replay/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto recording = hd::Recording::fromJson(std::string(reinterpret_cast<const char*>(data), size), error);
  // What was read must write back and read again.
  if (recording && !hd::Recording::fromJson(recording->toJson(), error)) __builtin_trap();
  return 0;
}
