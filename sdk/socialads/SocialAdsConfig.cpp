#include "sdk/socialads/SocialAdsConfig.h"

#include "sdk/common/SdkSettings.h"

namespace hd::sdk {

SocialAdsConfig SocialAdsConfig::read() {
  SocialAdsConfig c;
  static_cast<AdNetworkConfig&>(c) = AdNetworkConfig::read("sdk.socialads");
  c.noFillText = settings::text("sdk.socialads.failureText", c.noFillText);
  c.serverValidates = settings::flag("sdk.socialads.serverValidates", c.serverValidates);
  c.validationSeconds = settings::number("sdk.socialads.validationSeconds", c.validationSeconds, 0, 3600);
  return c;
}

}  // namespace hd::sdk
