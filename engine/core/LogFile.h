#pragma once
// The engine log kept on disk: one file in the data folder that never grows past a
// cap. When a write would pass it the file becomes NAME.1 (the one before that NAME.2,
// and so on) and a fresh one is begun, so a long session keeps its latest lines and
// the disk is never filled.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace hd {

class LogFile {
 public:
  static constexpr std::uintmax_t kDefaultCap = 1 << 20;  // 1 MiB a file
  static constexpr int kDefaultKeep = 2;                  // older files kept beside it

  LogFile() = default;
  ~LogFile();
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;

  // Appends to `file`; false with `error` when it can't be opened (the game plays on
  // without a log file).
  bool open(const std::filesystem::path& file, std::string& error, std::uintmax_t cap = kDefaultCap,
            int keep = kDefaultKeep);
  // Writes one line (a newline is added), rotating first when it would pass the cap.
  void write(std::string_view line);
  [[nodiscard]] bool isOpen() const { return out_ != nullptr; }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  void rotate();

  std::filesystem::path path_;
  std::FILE* out_ = nullptr;
  std::uintmax_t size_ = 0, cap_ = kDefaultCap;
  int keep_ = kDefaultKeep;
};

}  // namespace hd
