/*
 * Reads the shared ad network fields first, then this network's own, passing each current value as
 * the fallback, so a noFillText from the shared keys stands when failureText is absent.
 */
#include "sdk/socialads/SocialAdsConfig.h"

#include "sdk/common/SdkSettings.h"

namespace hd::sdk {

SocialAdsConfig SocialAdsConfig::read(const Settings& from) {
  SocialAdsConfig c;
  static_cast<AdNetworkConfig&>(c) = AdNetworkConfig::read(from, "sdk.socialads");
  c.noFillText = settings::text(from, "sdk.socialads.failureText", c.noFillText);
  c.serverValidates = settings::flag(from, "sdk.socialads.serverValidates", c.serverValidates);
  c.validationSeconds = settings::number(from, "sdk.socialads.validationSeconds", c.validationSeconds, 0, 3600);
  return c;
}

}  // namespace hd::sdk
