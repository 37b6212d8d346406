#pragma once
// The engine log: one line per message, to standard output by default. Tests capture
// it to assert on exact lines the game writes.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hd {

enum class LogLevel { Info, Warning, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void info(std::string_view line) { write(LogLevel::Info, line); }
  static void warning(std::string_view line) { write(LogLevel::Warning, line); }
  static void error(std::string_view line) { write(LogLevel::Error, line); }

  template <typename... Args>
  static void infof(fmt::format_string<Args...> f, Args&&... args) {
    info(fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void warningf(fmt::format_string<Args...> f, Args&&... args) {
    warning(fmt::format(f, std::forward<Args>(args)...));
  }
  template <typename... Args>
  static void errorf(fmt::format_string<Args...> f, Args&&... args) {
    error(fmt::format(f, std::forward<Args>(args)...));
  }

  static void write(LogLevel level, std::string_view line);

  // Replaces the sink; an empty sink restores standard output.
  static void setSink(Sink sink);
  // Silences standard output (the headless runner's --quiet, benchmarks).
  static void setQuiet(bool quiet);
};

// Collects every line written while it lives; restores the previous sink on exit.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] const std::vector<std::string>& lines() const { return lines_; }
  [[nodiscard]] bool contains(std::string_view text) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace hd
