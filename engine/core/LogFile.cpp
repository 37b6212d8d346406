/*
 * Appends lines to a file and tracks its size in memory, so each write can decide whether to
 * rotate first.
 */
#include "engine/core/LogFile.h"

#include <system_error>

namespace hd {

LogFile::~LogFile() {
  if (out_) std::fclose(out_);
}

bool LogFile::open(const std::filesystem::path& file, std::string& error, std::uintmax_t cap, int keep) {
  if (out_) std::fclose(out_);
  path_ = file;
  cap_ = cap > 0 ? cap : kDefaultCap;
  keep_ = keep;
  out_ = std::fopen(file.c_str(), "ab");
  if (!out_) {
    error = "cannot write the log file " + file.string();
    return false;
  }
  std::error_code ec;
  // Appending continues an earlier file, so its bytes count towards the cap.
  const auto size = std::filesystem::file_size(file, ec);
  size_ = ec ? 0 : size;
  return true;
}

void LogFile::rotate() {
  std::fclose(out_);
  out_ = nullptr;
  std::error_code ec;
  const auto numbered = [&](int n) { return std::filesystem::path(path_.string() + "." + std::to_string(n)); };
  if (keep_ <= 0) {
    std::filesystem::remove(path_, ec);
  } else {
    std::filesystem::remove(numbered(keep_), ec);
    // Goes from the oldest down so no file overwrites one still to be moved: with keep 3, .2
    // becomes .3, then .1 becomes .2. Gaps only set the ignored error code.
    for (int n = keep_ - 1; n >= 1; --n) std::filesystem::rename(numbered(n), numbered(n + 1), ec);
    std::filesystem::rename(path_, numbered(1), ec);
  }
  out_ = std::fopen(path_.c_str(), "wb");
  size_ = 0;
}

void LogFile::write(std::string_view line) {
  if (!out_) return;
  const std::uintmax_t bytes = line.size() + 1;
  // An empty file is not rotated, so a line longer than the cap is still written whole.
  if (size_ > 0 && size_ + bytes > cap_) rotate();
  // Rotation may have failed to reopen the file.
  if (!out_) return;
  std::fwrite(line.data(), 1, line.size(), out_);
  std::fputc('\n', out_);
  std::fflush(out_);
  size_ += bytes;
}

}  // namespace hd
