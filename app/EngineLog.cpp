/*
 * Routes engine log lines through one installed sink to a log file, to standard error, or nowhere.
 * The file gets a timestamp and level prefix, standard error the prefix alone.
 */
#include "app/EngineLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/Version.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "engine/store/DataFolder.h"

namespace hd {

namespace {

const char* prefix(LogLevel level) {
  return level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
}

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S ", &local);
  return buf;
}

}  // namespace

EngineLog::EngineLog(const std::filesystem::path& dataDir, bool quiet, bool verbose) {
  if (quiet) {
    // Quiet returns before the data folder is touched, so no folder or file is made.
    Log::setSink([](LogLevel, std::string_view) {});
    return;
  }
  std::string error;
  const auto folder = dataDir.empty() ? defaultDataFolder() : dataDir;
  if (ensureDataFolder(folder, error)) {
    file_ = std::make_unique<LogFile>();
    if (!file_->open(folder / kFileName, error)) file_.reset();
  }
  if (!file_) std::fprintf(stderr, "holdrive: %s; the engine log is not kept\n", error.c_str());
  // The sink borrows a raw pointer to `file_`. The destructor body replaces the sink before
  // members are destroyed, so no line reaches a closed file.
  Log::setSink([file = file_.get(), verbose](LogLevel level, std::string_view line) {
    if (file) file->write(timestamp() + prefix(level) + std::string(line));
    if (verbose) {
      // A string_view need not end in a null, hence the explicit length.
      std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(line.size()), line.data());
      std::fflush(stderr);
    }
  });
  Log::infof("holdrive {} started", kHoldriveVersion);
}

EngineLog::~EngineLog() { Log::setSink({}); }

}  // namespace hd
