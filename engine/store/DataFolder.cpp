/*
 * Finds the data folder by trying sources in turn, and creates it on request. An empty path from a
 * helper means "nothing usable here" and sends the caller to the next source. Choosing a folder
 * creates nothing, so ensureDataFolder has to run before files are written there.
 */
#include "engine/store/DataFolder.h"

#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace hd {
namespace {

std::filesystem::path absoluteFromEnv(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value) return {};
  std::filesystem::path path(value);
  // "/data/x" is returned, while "data/x" counts as unset.
  return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path homeFolder() {
  if (auto home = absoluteFromEnv("HOME"); !home.empty()) return home;
  // The returned path copies pw_dir, which a later getpwuid call may overwrite.
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) return user->pw_dir;
  return {};
}

}  // namespace

std::filesystem::path defaultDataFolder() {
  if (auto xdg = absoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / "holdrive";
  if (auto home = homeFolder(); !home.empty()) return home / ".local" / "share" / "holdrive";
  return "holdrive";
}

bool ensureDataFolder(const std::filesystem::path& folder, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = fmt::format("cannot create the data folder {}: {}", folder.string(), ec.message());
    return false;
  }
  // Standard libraries differ on whether a file in the way is an error for
  // create_directories; check rather than rely on either.
  if (!std::filesystem::is_directory(folder, ec)) {
    // A clear ec means the check itself worked and found no folder, so there is no system message
    // to quote.
    error = fmt::format("cannot use the data folder {}: {}", folder.string(),
                        ec ? ec.message() : std::string("it is not a folder"));
    return false;
  }
  return true;
}

}  // namespace hd
