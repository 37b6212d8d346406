/*
 * Reads the second network's settings from "sdk.secondnet": first the shared ad network part, then
 * the reward amount, with its default as fallback.
 */
#include "sdk/secondnet/SecondNetConfig.h"

#include "sdk/common/SdkSettings.h"

namespace hd::sdk {

SecondNetConfig SecondNetConfig::read(const Settings& from) {
  SecondNetConfig c;
  static_cast<AdNetworkConfig&>(c) = AdNetworkConfig::read(from, "sdk.secondnet");
  c.rewardAmount = settings::integer(from, "sdk.secondnet.rewardAmount", c.rewardAmount);
  return c;
}

}  // namespace hd::sdk
