#pragma once
// The six events of the second ad network. Each reaches its handlers on the main
// thread, from the frame loop. Errors are the network's error codes.
#include "sdk/common/Event.h"
#include "sdk/secondnet/AdLocation.h"

namespace hd::sdk {

struct SecondNetEvents {
  Event<const AdLocation&, int> didFailToLoadRewardedVideo;  // location, error code
  Event<const AdLocation&> didCacheRewardedVideo;
  Event<const AdLocation&> didCloseRewardedVideo;
  Event<const AdLocation&, int> didCompleteRewardedVideo;   // location, reward amount
  Event<const AdLocation&, int> didFailToLoadInterstitial;  // location, error code
  Event<const AdLocation&> didCloseInterstitial;
};

}  // namespace hd::sdk
