#include "sdk/common/AdNetworkConfig.h"

#include "engine/core/Log.h"
#include "sdk/common/SdkSettings.h"

namespace hd::sdk {

AdNetworkConfig AdNetworkConfig::read(std::string_view prefix) {
  const std::string p(prefix);
  constexpr double kLong = 24 * 3600;
  AdNetworkConfig c;
  c.fillRate = settings::number(p + ".fillRate", c.fillRate, 0, 1);
  c.online = settings::flag(p + ".online", c.online);
  c.loadSeconds = settings::number(p + ".loadSeconds", c.loadSeconds, 0, kLong);
  c.rewardedSeconds = settings::number(p + ".rewardedSeconds", c.rewardedSeconds, 0, kLong);
  c.interstitialSeconds = settings::number(p + ".interstitialSeconds", c.interstitialSeconds, 0, kLong);
  c.closeAfterSeconds = settings::number(p + ".closeAfterSeconds", c.closeAfterSeconds, 0, kLong);
  const std::string viewer = settings::text(p + ".viewer", settings::text("sdk.viewer", "watch"));
  if (auto v = parseViewer(viewer)) {
    c.viewer = *v;
  } else {
    Log::warningf("settings: {}.viewer = \"{}\" is not person, watch or close-early; using watch", p, viewer);
  }
  c.noFillCode = settings::integer(p + ".noFillCode", c.noFillCode);
  c.noFillText = settings::text(p + ".noFillText", c.noFillText);
  c.offlineCode = settings::integer(p + ".offlineCode", c.offlineCode);
  c.offlineText = settings::text(p + ".offlineText", c.offlineText);
  c.notReadyCode = settings::integer(p + ".notReadyCode", c.notReadyCode);
  c.busyCode = settings::integer(p + ".busyCode", c.busyCode);
  c.notInitialisedCode = settings::integer(p + ".notInitialisedCode", c.notInitialisedCode);
  return c;
}

}  // namespace hd::sdk
