#pragma once
// Stand-ins for the two analytics services the game reports to: the engine's own
// service and a second analytics SDK. Each receives custom events by name and hands
// them to a recorder: on the desktop a file of JSON lines in the data folder, in tests
// a capture.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hd::sdk {

class AnalyticsService {
 public:
  using Recorder = std::function<void(std::string_view service, std::string_view event)>;

  explicit AnalyticsService(std::string serviceName) : name_(std::move(serviceName)) {}

  // Sends one event without parameters. Nothing comes back: a failure to record is the
  // service's own business.
  void customEvent(std::string_view eventName);
  [[nodiscard]] const std::string& name() const { return name_; }

  static void setRecorder(Recorder recorder);
  // Records every event as one JSON line appended to `file`.
  static void recordToFile(const std::filesystem::path& file);

 private:
  std::string name_;
};

// The engine's built-in analytics service.
AnalyticsService& engineAnalytics();
// The second analytics SDK.
AnalyticsService& secondAnalytics();

// Collects events in order while it lives.
class AnalyticsCapture {
 public:
  AnalyticsCapture();
  ~AnalyticsCapture();
  AnalyticsCapture(const AnalyticsCapture&) = delete;
  AnalyticsCapture& operator=(const AnalyticsCapture&) = delete;

  struct Event {
    std::string service;
    std::string name;
    bool operator==(const Event&) const = default;
  };
  [[nodiscard]] const std::vector<Event>& events() const { return events_; }
  [[nodiscard]] std::vector<std::string> names(std::string_view service) const;

 private:
  std::vector<Event> events_;
};

}  // namespace hd::sdk
