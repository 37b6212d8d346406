#pragma once
// Settings of the simulated mediation network, keys "sdk.mediation.<field>", on top of
// those every ad network has.
#include <cstdint>
#include <string>

#include "sdk/common/AdNetworkConfig.h"

namespace hd::sdk {

struct MediationConfig : AdNetworkConfig {
  double rewardedRetrySeconds = 30;  // rewardedRetrySeconds: after a fetch finds no video
  std::string rewardName = "Coins";  // rewardName, rewardAmount: the placement record's reward
  std::int32_t rewardAmount = 1;
  std::string advertiserId = "00000000-0000-0000-0000-000000000000";  // advertiserId

  [[nodiscard]] static MediationConfig read(const Settings& from);
};

}  // namespace hd::sdk
