#pragma once
// Settings of the simulated social ad network, keys "sdk.socialads.<field>", on top of
// those every ad network has. "failureText" is another name for noFillText, the error
// text of a load that finds no ad.
#include "sdk/common/AdNetworkConfig.h"

namespace hd::sdk {

struct SocialAdsConfig : AdNetworkConfig {
  bool serverValidates = true;     // serverValidates: the reward server's answer
  double validationSeconds = 0.5;  // validationSeconds: from a video's end to that answer

  [[nodiscard]] static SocialAdsConfig read(const Settings& from);
};

}  // namespace hd::sdk
