#pragma once
// The fifteen events of the mediation SDK. Each reaches its handlers on the main
// thread, from the frame loop.
#include "sdk/common/Event.h"
#include "sdk/mediation/MediationRecords.h"

namespace hd::sdk {

struct MediationEvents {
  Event<> rewardedVideoAdOpened;
  Event<> rewardedVideoAdClosed;
  Event<bool> rewardedVideoAvailabilityChanged;  // true: a video can be shown now
  Event<> rewardedVideoAdStarted;
  Event<> rewardedVideoAdEnded;
  Event<MediationPlacement> rewardedVideoAdRewarded;  // the viewer earned the reward
  Event<MediationError> rewardedVideoAdShowFailed;
  Event<MediationPlacement> rewardedVideoAdClicked;
  Event<> interstitialAdReady;
  Event<MediationError> interstitialAdLoadFailed;
  Event<> interstitialAdShowSucceeded;
  Event<MediationError> interstitialAdShowFailed;
  Event<> interstitialAdClicked;
  Event<> interstitialAdOpened;
  Event<> interstitialAdClosed;
};

}  // namespace hd::sdk
