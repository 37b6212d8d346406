// The stored player record: any text reads or fails with an error.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/garage/PlayerData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hd::Log::setQuiet(true);
  hd::PlayerData record;
  std::string error;
  hd::readPlayerDataText(std::string_view(reinterpret_cast<const char*>(data), size), record, error);
  return 0;
}
