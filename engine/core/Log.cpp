/*
 * Sends each line to the installed sink, or else to standard output unless quiet is set. The sink
 * and the flag are shared by the whole process.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace hd {
namespace {
// A function-local static is built on first use, so logging also works during static
// initialisation.
Log::Sink& currentSink() {
  static Log::Sink sink;
  return sink;
}
bool& quietFlag() {
  static bool quiet = false;
  return quiet;
}
}  // namespace

void Log::write(LogLevel level, std::string_view line) {
  if (auto& sink = currentSink()) {
    sink(level, line);
    return;
  }
  if (quietFlag()) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  // The precision bounds the read, since a string_view need not end in a null.
  std::fprintf(stdout, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
  std::fflush(stdout);
}

void Log::setSink(Sink sink) { currentSink() = std::move(sink); }
void Log::setQuiet(bool quiet) { quietFlag() = quiet; }

LogCapture::LogCapture() {
  Log::setSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

LogCapture::~LogCapture() { Log::setSink({}); }

bool LogCapture::contains(std::string_view text) const {
  for (const auto& line : lines_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace hd
