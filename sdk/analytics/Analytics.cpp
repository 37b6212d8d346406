/*
 * Both services send their events to one shared recorder, which tells them apart by service name.
 * Setting a recorder replaces the previous one, so the file and a capture do not record together.
 */
#include "sdk/analytics/Analytics.h"

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace hd::sdk {

namespace {
AnalyticsService::Recorder& recorder() {
  // Built on first use, so a service may report during static initialisation.
  static AnalyticsService::Recorder r;
  return r;
}
}  // namespace

void AnalyticsService::customEvent(std::string_view eventName) {
  // With no recorder set, the event is dropped.
  if (auto& r = recorder()) r(name_, eventName);
}

void AnalyticsService::setRecorder(Recorder r) { recorder() = std::move(r); }

void AnalyticsService::recordToFile(const std::filesystem::path& file) {
  setRecorder([file](std::string_view service, std::string_view event) {
    // Opened in append mode for each event and closed again on return, so earlier lines are kept
    // and no handle stays open.
    std::ofstream out(file, std::ios::app);
    if (!out) return;  // analytics never disturbs the game
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    nlohmann::json line = {{"service", service}, {"event", event}, {"time", ms}};
    out << line.dump() << '\n';
  });
}

AnalyticsService& engineAnalytics() {
  static AnalyticsService s("engine");
  return s;
}

AnalyticsService& secondAnalytics() {
  static AnalyticsService s("second");
  return s;
}

AnalyticsCapture::AnalyticsCapture() {
  AnalyticsService::setRecorder([this](std::string_view service, std::string_view event) {
    events_.push_back({std::string(service), std::string(event)});
  });
}

// The recorder holds this object's address, so it must go with it. An earlier recorder is not
// restored.
AnalyticsCapture::~AnalyticsCapture() { AnalyticsService::setRecorder({}); }

std::vector<std::string> AnalyticsCapture::names(std::string_view service) const {
  std::vector<std::string> out;
  for (const auto& e : events_)
    if (e.service == service) out.push_back(e.name);
  return out;
}

}  // namespace hd::sdk
