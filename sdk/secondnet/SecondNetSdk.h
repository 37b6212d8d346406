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

  // The SDK of `world`; the simulated network is attached on first use.
  static SecondNetSdk& of(World& world);
  static SecondNetSdk& current();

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
