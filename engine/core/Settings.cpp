/*
 * Answers each lookup from the process environment first, then from one flat JSON object, then
 * from the caller's fallback. The environment is read again on each call and not stored, while
 * load replaces the whole object and set writes into it. A value of the wrong kind counts as
 * absent in the number, boolean and list lookups.
 */
#include "engine/core/Settings.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"

namespace hd {

namespace {
// For "ads.key" this gives HOLDRIVE_ADS_KEY. The cast to unsigned char is needed because toupper
// is undefined for negative values.
std::string envName(std::string_view key) {
  std::string name = "HOLDRIVE_";
  for (char c : key) name += c == '.' ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}
const char* fromEnv(std::string_view key) { return std::getenv(envName(key).c_str()); }
}  // namespace

void Settings::load(const std::filesystem::path& contentDir) {
  values_ = nlohmann::json::object();
  const auto file = contentDir / "settings.json";
  std::ifstream in(file);
  if (!in) {
    Log::warningf("{}: not found, using built-in fallbacks", file.string());
    return;
  }
  try {
    values_ = nlohmann::json::parse(in);
    // Valid JSON that is an array or a bare number takes the same path as a syntax error, so
    // values_ is an object whenever load returns.
    if (!values_.is_object()) throw std::runtime_error("expected an object");
  } catch (const std::exception& e) {
    Log::errorf("{}: {}", file.string(), e.what());
    values_ = nlohmann::json::object();
  }
}

void Settings::set(std::string_view key, std::string value) { values_[std::string(key)] = std::move(value); }

std::string Settings::getString(std::string_view key, std::string_view fallback) const {
  if (const char* env = fromEnv(key)) return env;
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return std::string(fallback);
  if (it->is_string()) return it->get<std::string>();
  // A number or boolean in the file comes back as its JSON text, so 5 reads as "5".
  return it->dump();
}

double Settings::getNumber(std::string_view key, double fallback) const {
  if (const char* env = fromEnv(key)) {
    char* end = nullptr;
    const double v = std::strtod(env, &end);
    // The whole variable must be a number: "60fps" stops at the f and gives the fallback, not the
    // file's value.
    return end && *end == '\0' ? v : fallback;
  }
  auto it = values_.find(std::string(key));
  return it != values_.end() && it->is_number() ? it->get<double>() : fallback;
}

bool Settings::getBool(std::string_view key, bool fallback) const {
  // Other spellings, such as "yes" or "TRUE", read as false rather than as the fallback.
  if (const char* env = fromEnv(key)) return std::string_view(env) == "1" || std::string_view(env) == "true";
  auto it = values_.find(std::string(key));
  return it != values_.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

std::vector<std::string> Settings::getStringList(std::string_view key) const {
  std::vector<std::string> out;
  auto it = values_.find(std::string(key));
  if (it == values_.end() || !it->is_array()) return out;
  for (const auto& v : *it)
    if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

}  // namespace hd
