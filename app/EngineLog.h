#pragma once
// Where the engine log goes in a run of the game: the log file in the data folder
// (rotated, size-capped), and standard error as well with --verbose. Standard output is
// left to what the user asked for.
#include <filesystem>
#include <memory>

namespace hd {

class LogFile;

class EngineLog {
 public:
  // Installs the log's sink for the life of this object. A log file that can't be
  // opened is said once on standard error; the game plays on.
  EngineLog(const std::filesystem::path& dataDir, bool quiet, bool verbose);
  ~EngineLog();
  EngineLog(const EngineLog&) = delete;
  EngineLog& operator=(const EngineLog&) = delete;

  static constexpr const char* kFileName = "holdrive.log";

 private:
  std::unique_ptr<LogFile> file_;
};

}  // namespace hd
