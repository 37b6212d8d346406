#pragma once
// Where the game keeps the player's files. The --data-dir switch overrides the
// default; everything else asks this file.
#include <filesystem>
#include <string>
#include <string_view>

namespace hd {

// The file name of the progress store inside the data folder.
inline constexpr std::string_view progressStoreName = "progress.db";

// $XDG_DATA_HOME/holdrive, or ~/.local/share/holdrive when that is unset, empty or
// relative (relative values are ignored, as the XDG rules ask). The home folder comes
// from $HOME, then from the user database; failing both, "holdrive" under the working
// folder.
[[nodiscard]] std::filesystem::path defaultDataFolder();

// The progress store file inside `folder`.
[[nodiscard]] inline std::filesystem::path progressStoreFile(const std::filesystem::path& folder) {
  return folder / progressStoreName;
}

// Creates `folder` and its parents when missing. Returns false and sets `error` to one
// line naming the folder and the reason when it can't be made or isn't a folder.
[[nodiscard]] bool ensureDataFolder(const std::filesystem::path& folder, std::string& error);

}  // namespace hd
