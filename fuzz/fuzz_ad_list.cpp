// The cross-promotion server's list answer.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/promo/AllAds.h"

// Hands the fuzzer's raw bytes to the ad list reader as text; any outcome passes if the reader
// returns.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  hd::AllAds ads;
  std::string error;
  hd::readAllAdsText(std::string_view(reinterpret_cast<const char*>(data), size), ads, error);
  return 0;
}
