#pragma once
// The ad-mediation SDK: a client library that picks among ad networks and serves
// rewarded videos and interstitials under one application key. It keeps a rewarded
// video available by itself once initialised; interstitials are loaded on request.
#include <string>
#include <string_view>

#include "sdk/mediation/MediationEvents.h"

namespace hd {
class World;
}

namespace hd::sdk {

class MediationSdk {
 public:
  virtual ~MediationSdk() = default;

  // The SDK of `world`: made on first use from the app's choice (the simulated one
  // when none was made).
  static MediationSdk& of(World& world);
  // The simulated stand-in, attached to `world`.
  static MediationSdk& simulated(World& world);

  // Delivers reward events to the game itself rather than only to a reward server.
  virtual void setClientSideCallbacks(bool enabled) = 0;
  virtual std::string advertiserId() = 0;
  virtual void init(std::string_view appKey) = 0;
  // Writes the SDK's own diagnostics to the log.
  virtual void validateIntegration() = 0;

  virtual void loadInterstitial() = 0;
  virtual bool isInterstitialReady() = 0;
  virtual void showInterstitial(std::string_view placement) = 0;

  virtual bool isRewardedVideoAvailable() = 0;
  virtual void showRewardedVideo(std::string_view placement) = 0;

  virtual void onApplicationPause(bool paused) = 0;

  MediationEvents& events() { return events_; }

 private:
  MediationEvents events_;
};

}  // namespace hd::sdk
