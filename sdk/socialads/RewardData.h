#pragma once
// Sent with a rewarded ad so that the ad network's server can validate the reward.
#include <string>

namespace hd::sdk {

struct RewardData {
  std::string userId;
  std::string currency;
};

}  // namespace hd::sdk
