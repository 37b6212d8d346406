#pragma once
// Build settings of the game (store links, server address, game token, ad keys):
// content/settings.json, each overridable by an environment variable HOLDRIVE_<KEY>
// (the key in upper case, dots as underscores). None is hard-wired in code.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

class Settings {
 public:
  // Reads content/settings.json; a missing or broken file is logged and leaves every
  // setting at its fallback.
  static void load(const std::filesystem::path& contentDir);
  static void set(std::string_view key, std::string value);

  [[nodiscard]] static std::string getString(std::string_view key, std::string_view fallback = {});
  [[nodiscard]] static double getNumber(std::string_view key, double fallback = 0);
  [[nodiscard]] static bool getBool(std::string_view key, bool fallback = false);
  // A list of strings; an entry of another kind is skipped, a missing key is empty.
  [[nodiscard]] static std::vector<std::string> getStringList(std::string_view key);

 private:
  static inline nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace hd
