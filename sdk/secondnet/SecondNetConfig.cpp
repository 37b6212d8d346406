#include "sdk/secondnet/SecondNetConfig.h"

#include "sdk/common/SdkSettings.h"

namespace hd::sdk {

SecondNetConfig SecondNetConfig::read() {
  SecondNetConfig c;
  static_cast<AdNetworkConfig&>(c) = AdNetworkConfig::read("sdk.secondnet");
  c.rewardAmount = settings::integer("sdk.secondnet.rewardAmount", c.rewardAmount);
  return c;
}

}  // namespace hd::sdk
