/*
 * Fills one ad network's configuration by laying settings over the struct's defaults: each
 * numeric, flag or answer field is passed as its own fallback, so an absent or unreadable key
 * leaves the default in place. Durations are held between zero and one day, the fill rate between
 * 0 and 1. The result is a plain value that does not follow later changes to the settings.
 */
#include "sdk/common/AdNetworkConfig.h"

#include "engine/core/Log.h"
#include "sdk/common/SdkSettings.h"

namespace hd::sdk {

AdNetworkConfig AdNetworkConfig::read(const Settings& from, std::string_view prefix) {
  const std::string p(prefix);
  constexpr double kLong = 24 * 3600;
  AdNetworkConfig c;
  c.fillRate = settings::number(from, p + ".fillRate", c.fillRate, 0, 1);
  c.online = settings::flag(from, p + ".online", c.online);
  c.loadSeconds = settings::number(from, p + ".loadSeconds", c.loadSeconds, 0, kLong);
  c.rewardedSeconds = settings::number(from, p + ".rewardedSeconds", c.rewardedSeconds, 0, kLong);
  c.interstitialSeconds = settings::number(from, p + ".interstitialSeconds", c.interstitialSeconds, 0, kLong);
  c.closeAfterSeconds = settings::number(from, p + ".closeAfterSeconds", c.closeAfterSeconds, 0, kLong);
  // The network's own key wins over the shared one: with the prefixed key unset and sdk.viewer set
  // to person, the inner call supplies person.
  const std::string viewer = settings::text(from, p + ".viewer", settings::text(from, "sdk.viewer", "watch"));
  if (auto v = parseViewer(viewer)) {
    c.viewer = *v;
  } else {
    // c.viewer keeps its default, WatchToEnd, which is what the message promises.
    Log::warningf("settings: {}.viewer = \"{}\" is not person, watch or close-early; using watch", p, viewer);
  }
  c.noFillCode = settings::integer(from, p + ".noFillCode", c.noFillCode);
  c.noFillText = settings::text(from, p + ".noFillText", c.noFillText);
  c.offlineCode = settings::integer(from, p + ".offlineCode", c.offlineCode);
  c.offlineText = settings::text(from, p + ".offlineText", c.offlineText);
  c.notReadyCode = settings::integer(from, p + ".notReadyCode", c.notReadyCode);
  c.busyCode = settings::integer(from, p + ".busyCode", c.busyCode);
  c.notInitialisedCode = settings::integer(from, p + ".notInitialisedCode", c.notInitialisedCode);
  return c;
}

}  // namespace hd::sdk
