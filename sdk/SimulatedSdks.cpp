/*
 * Selects the simulated variant of the mediation, second network, social ads and social SDKs for
 * one world; an SDK type without a line here is left unchosen by this call.
 */
#include "sdk/SimulatedSdks.h"

#include "sdk/common/SdkChoice.h"
#include "sdk/mediation/MediationSdk.h"
#include "sdk/secondnet/SecondNetSdk.h"
#include "sdk/social/SocialSdk.h"
#include "sdk/socialads/SocialAdsSdk.h"

namespace hd::sdk {

void chooseSimulatedSdks(World& world) {
  choose<MediationSdk>(world, &MediationSdk::simulated);
  choose<SecondNetSdk>(world, &SecondNetSdk::simulated);
  choose<SocialAdsSdk>(world, &SocialAdsSdk::simulated);
  choose<SocialSdk>(world, &SocialSdk::simulated);
}

}  // namespace hd::sdk
