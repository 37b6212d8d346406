#include "app/SdkChoice.h"

#include "sdk/common/SdkChoice.h"
#include "sdk/mediation/MediationSdk.h"
#include "sdk/secondnet/SecondNetSdk.h"
#include "sdk/social/SocialSdk.h"
#include "sdk/socialads/SocialAdsSdk.h"

namespace hd {

void chooseSdks(World& world) {
  // The simulated stand-ins for now. A real client library plugs in on its SDK's line:
  // a function that builds it, attaches it with sdk::attachService and hands it back.
  sdk::choose<sdk::MediationSdk>(world, &sdk::MediationSdk::simulated);
  sdk::choose<sdk::SecondNetSdk>(world, &sdk::SecondNetSdk::simulated);
  sdk::choose<sdk::SocialAdsSdk>(world, &sdk::SocialAdsSdk::simulated);
  sdk::choose<sdk::SocialSdk>(world, &sdk::SocialSdk::simulated);
}

}  // namespace hd
