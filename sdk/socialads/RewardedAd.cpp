/*
 * Clears the base ad's callbacks, then the rewarded ad's own three.
 */
#include "sdk/socialads/RewardedAd.h"

namespace hd::sdk {

void RewardedAd::dropCallbacks() {
  SocialAd::dropCallbacks();
  validated_ = nullptr;
  notValidated_ = nullptr;
  screenDestroyed_ = nullptr;
}

}  // namespace hd::sdk
