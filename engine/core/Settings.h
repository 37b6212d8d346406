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
  void load(const std::filesystem::path& contentDir);
  void set(std::string_view key, std::string value);

  [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = {}) const;
  [[nodiscard]] double getNumber(std::string_view key, double fallback = 0) const;
  [[nodiscard]] bool getBool(std::string_view key, bool fallback = false) const;
  // A list of strings; an entry of another kind is skipped, a missing key is empty.
  [[nodiscard]] std::vector<std::string> getStringList(std::string_view key) const;

 private:
  nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace hd
