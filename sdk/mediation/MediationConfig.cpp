/*
 * Builds the mediation settings by laying the values found under "sdk.mediation" over the defaults
 * of a fresh config.
 */
#include "sdk/mediation/MediationConfig.h"

#include "sdk/common/SdkSettings.h"

namespace hd::sdk {

MediationConfig MediationConfig::read(const Settings& from) {
  MediationConfig c;
  // Assigns only the base part, so the fields added for mediation still hold their defaults and
  // can serve as fallbacks below.
  static_cast<AdNetworkConfig&>(c) = AdNetworkConfig::read(from, "sdk.mediation");
  c.rewardedRetrySeconds =
      settings::number(from, "sdk.mediation.rewardedRetrySeconds", c.rewardedRetrySeconds, 0, 86400);
  c.rewardName = settings::text(from, "sdk.mediation.rewardName", c.rewardName);
  c.rewardAmount = settings::integer(from, "sdk.mediation.rewardAmount", c.rewardAmount);
  c.advertiserId = settings::text(from, "sdk.mediation.advertiserId", c.advertiserId);
  return c;
}

}  // namespace hd::sdk
