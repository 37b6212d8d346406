/*
 * Answers whether a load finds an ad, taking scripted answers first and otherwise drawing from a
 * generator seeded by setting and network name.
 */
#include "sdk/common/FillDice.h"

#include "sdk/common/SdkSettings.h"

namespace hd::sdk {

namespace {
std::uint64_t mix(std::uint64_t seed, std::string_view name) {
  std::uint64_t h = 1469598103934665603ull ^ seed;  // FNV-1a: stable across compilers
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}
}  // namespace

FillDice::FillDice(const Settings& from, std::string_view network)
    : engine_(mix(static_cast<std::uint64_t>(settings::number(from, "sdk.seed", 7)), network)) {}

bool FillDice::roll(double fillRate) {
  if (!scripted_.empty()) {
    const bool answer = scripted_.front();
    scripted_.pop_front();
    return answer;
  }
  // Certain outcomes return without a draw, so they leave the random sequence where it was.
  if (fillRate >= 1) return true;
  if (fillRate <= 0) return false;
  // The draw lies in [0, 1), so a rate of 0.25 fills on draws below 0.25.
  return std::uniform_real_distribution<double>(0.0, 1.0)(engine_) < fillRate;
}

}  // namespace hd::sdk
