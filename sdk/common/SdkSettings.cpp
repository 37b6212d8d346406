/*
 * Turns the text of a setting into a typed value and falls back when the text is empty or does not
 * parse. integer() builds on the ranged number(), which builds on the plain one, so each kind of
 * bad number is logged in one place. flag() and text() work on the raw text directly.
 */
#include "sdk/common/SdkSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace hd::sdk::settings {

namespace {
// Settings hands back numbers and flags as their JSON text, so one parser serves both
// the file and the environment.
std::string raw(const Settings& from, std::string_view key) { return from.getString(key, ""); }
}  // namespace

double number(const Settings& from, std::string_view key, double fallback) {
  const std::string value = raw(from, key);
  if (value.empty()) return fallback;
  char* end = nullptr;
  const double parsed = std::strtod(value.c_str(), &end);
  // The whole text must be one finite number: "12" passes, while "12s", "abc" and "inf" give the
  // fallback.
  if (end == value.c_str() || *end != '\0' || !std::isfinite(parsed)) {
    Log::warningf("settings: {} = \"{}\" is not a number; using {}", key, value, fallback);
    return fallback;
  }
  return parsed;
}

double number(const Settings& from, std::string_view key, double fallback, double min, double max) {
  const double value = number(from, key, fallback);
  // The fallback passes through this check too, so a default outside the range is also clamped.
  if (value < min || value > max) {
    const double clamped = std::clamp(value, min, max);
    Log::warningf("settings: {} = {} is outside [{}, {}]; using {}", key, value, min, max, clamped);
    return clamped;
  }
  return value;
}

int integer(const Settings& from, std::string_view key, int fallback) {
  const double value = number(from, key, fallback, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  // The value is already within int's range, so the cast cannot overflow. Halves round away from
  // zero: 2.5 becomes 3 and -2.5 becomes -3.
  return static_cast<int>(std::lround(value));
}

bool flag(const Settings& from, std::string_view key, bool fallback) {
  const std::string value = raw(from, key);
  if (value.empty()) return fallback;
  // The match is exact and case-sensitive, so "True" ends in the warning below.
  if (value == "true" || value == "1") return true;
  if (value == "false" || value == "0") return false;
  Log::warningf("settings: {} = \"{}\" is not true or false; using {}", key, value, fallback);
  return fallback;
}

std::string text(const Settings& from, std::string_view key, std::string_view fallback) {
  const std::string value = raw(from, key);
  // Empty text counts as unset, so a setting cannot blank out a fallback.
  return value.empty() ? std::string(fallback) : value;
}

}  // namespace hd::sdk::settings
