#pragma once
// Settings of the simulated second network, keys "sdk.secondnet.<field>", on top of
// those every ad network has.
#include "sdk/common/AdNetworkConfig.h"

namespace hd::sdk {

struct SecondNetConfig : AdNetworkConfig {
  int rewardAmount = 1;  // rewardAmount: what a completed video reports

  [[nodiscard]] static SecondNetConfig read(const Settings& from);
};

}  // namespace hd::sdk
