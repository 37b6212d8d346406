#pragma once
// Finds the game's content (scenes, levels, sounds, pictures, settings.json). An
// installed tree is relocatable: the executable looks beside itself first, so a copied
// or moved install plays without being told where it came from.
#include <filesystem>
#include <string>
#include <vector>

namespace hd {

// The places looked in, in order, for an executable in `exeDir`: DIR/content (a build
// tree, or a folder with the game and its content side by side), DIR/../share/holdrive
// (an install prefix, wherever it was moved), then `installedDir` (where this build
// installs it).
[[nodiscard]] std::vector<std::filesystem::path> contentCandidates(const std::filesystem::path& exeDir,
                                                                   const std::filesystem::path& installedDir);

// Whether `dir` holds the game's content (its scenes folder is there).
[[nodiscard]] bool isContentFolder(const std::filesystem::path& dir);

// The content folder to play from: `chosen` when given (--content), else the first of
// the candidates that holds content. Empty with `error` set to one line that names
// where it looked and how to point at another folder.
[[nodiscard]] std::filesystem::path findContentFolder(const std::filesystem::path& chosen,
                                                      const std::vector<std::filesystem::path>& candidates,
                                                      std::string& error);

// The folder of the running executable (empty when the system can't tell).
[[nodiscard]] std::filesystem::path executableFolder();

// findContentFolder for this executable and this build's install place.
[[nodiscard]] std::filesystem::path findGameContent(const std::filesystem::path& chosen, std::string& error);

}  // namespace hd
