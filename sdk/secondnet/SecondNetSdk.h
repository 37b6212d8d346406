#pragma once
// The second ad network's SDK: ads are fetched ahead of time ("cached") for a location
// and later shown there. Its own configuration carries its credentials; the game only
// caches, asks and shows.
#include "sdk/secondnet/AdLocation.h"
#include "sdk/secondnet/SecondNetEvents.h"

namespace hd {
class World;
}

namespace hd::sdk {

class SecondNetSdk {
 public:
  virtual ~SecondNetSdk() = default;

  // The SDK of `world`: made on first use from the app's choice (the simulated one
  // when none was made).
  static SecondNetSdk& of(World& world);
  // The simulated stand-in, attached to `world`.
  static SecondNetSdk& simulated(World& world);

  virtual void cacheRewardedVideo(const AdLocation& location) = 0;
  virtual bool hasRewardedVideo(const AdLocation& location) = 0;
  virtual void showRewardedVideo(const AdLocation& location) = 0;

  virtual void cacheInterstitial(const AdLocation& location) = 0;
  virtual bool hasInterstitial(const AdLocation& location) = 0;
  virtual void showInterstitial(const AdLocation& location) = 0;

  SecondNetEvents& events() { return events_; }

 private:
  SecondNetEvents events_;
};

}  // namespace hd::sdk
