/*
 * Builds an ordered list of possible content folders from the executable's place and the build's
 * install path, then picks the first that has a scenes folder. A folder the user chose is tested
 * alone, with no fallback to the list. Failure is an empty path plus a message; on success `error`
 * is left untouched.
 */
#include "app/ContentFolder.h"

#include <system_error>

namespace hd {

std::vector<std::filesystem::path> contentCandidates(const std::filesystem::path& exeDir,
                                                     const std::filesystem::path& installedDir) {
  std::vector<std::filesystem::path> out;
  if (!exeDir.empty()) {
    out.push_back(exeDir / "content");
    // Normalizing works on the text alone: /opt/hd/bin gives /opt/hd/share/holdrive. Without it
    // the comparison below would miss an equal install path and the folder would be listed twice.
    out.push_back((exeDir / ".." / "share" / "holdrive").lexically_normal());
  }
  if (!installedDir.empty() && (out.empty() || out.back() != installedDir)) out.push_back(installedDir);
  return out;
}

bool isContentFolder(const std::filesystem::path& dir) {
  std::error_code ec;
  // The error_code overload makes a missing or unreadable folder come back as false instead of
  // throwing.
  return std::filesystem::is_directory(dir / "scenes", ec);
}

std::filesystem::path findContentFolder(const std::filesystem::path& chosen,
                                        const std::vector<std::filesystem::path>& candidates, std::string& error) {
  if (!chosen.empty()) {
    if (isContentFolder(chosen)) return chosen;
    error = "content folder not found: " + chosen.string() + " has no scenes/ folder; point --content at the folder " +
            "that holds scenes/, levels/ and settings.json";
    return {};
  }
  for (const auto& dir : candidates)
    if (isContentFolder(dir)) return dir;
  std::string looked;
  for (const auto& dir : candidates) looked += (looked.empty() ? "" : ", ") + dir.string();
  error = "content folder not found (looked in " + (looked.empty() ? std::string("no place") : looked) +
          "); point at one with --content DIR";
  return {};
}

std::filesystem::path executableFolder() {
  std::error_code ec;
  // Linux keeps a link to the running program here. On failure the empty path makes
  // contentCandidates skip both places relative to the executable.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : exe.parent_path();
}

std::filesystem::path findGameContent(const std::filesystem::path& chosen, std::string& error) {
#ifdef HOLDRIVE_INSTALLED_CONTENT_DIR
  const std::filesystem::path installed = HOLDRIVE_INSTALLED_CONTENT_DIR;
#else
  const std::filesystem::path installed;
#endif
  return findContentFolder(chosen, contentCandidates(executableFolder(), installed), error);
}

}  // namespace hd
