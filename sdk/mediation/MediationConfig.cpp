#include "sdk/mediation/MediationConfig.h"

#include "sdk/common/SdkSettings.h"

namespace hd::sdk {

MediationConfig MediationConfig::read() {
  MediationConfig c;
  static_cast<AdNetworkConfig&>(c) = AdNetworkConfig::read("sdk.mediation");
  c.rewardedRetrySeconds = settings::number("sdk.mediation.rewardedRetrySeconds", c.rewardedRetrySeconds, 0, 86400);
  c.rewardName = settings::text("sdk.mediation.rewardName", c.rewardName);
  c.rewardAmount = settings::integer("sdk.mediation.rewardAmount", c.rewardAmount);
  c.advertiserId = settings::text("sdk.mediation.advertiserId", c.advertiserId);
  return c;
}

}  // namespace hd::sdk
