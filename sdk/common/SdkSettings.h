#pragma once
// Reading the simulated services' settings (content/settings.json, HOLDRIVE_<KEY>
// environment variables). Numbers and flags may also be written as text ("0.5",
// "true"), as environment variables and Settings::set always are; anything unreadable
// is logged and the fallback used.
#include <string>
#include <string_view>

namespace hd {
class Settings;
}

namespace hd::sdk::settings {

[[nodiscard]] double number(const Settings& from, std::string_view key, double fallback);
// A number clamped to [min, max]; out-of-range values are logged.
[[nodiscard]] double number(const Settings& from, std::string_view key, double fallback, double min, double max);
[[nodiscard]] int integer(const Settings& from, std::string_view key, int fallback);
[[nodiscard]] bool flag(const Settings& from, std::string_view key, bool fallback);
[[nodiscard]] std::string text(const Settings& from, std::string_view key, std::string_view fallback);

}  // namespace hd::sdk::settings
