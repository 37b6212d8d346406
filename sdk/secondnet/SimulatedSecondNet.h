#pragma once
// The second ad network as a simulated network. A cache request is answered after the
// load latency: cached, or failed with an error code; a request for a location that is
// cached or caching already is ignored. Showing uses up the cached ad; a rewarded video
// watched to its end raises completed, then closed when the viewer closes it; one
// closed early raises closed only. Showing where nothing is cached is logged and shows
// nothing.
#include <map>

#include "sdk/common/SimulatedAdNetwork.h"
#include "sdk/secondnet/SecondNetConfig.h"
#include "sdk/secondnet/SecondNetSdk.h"

namespace hd::sdk {

class SimulatedSecondNet : public SimulatedAdNetwork, public SecondNetSdk {
 public:
  SimulatedSecondNet(World& world, SecondNetConfig config);

  void cacheRewardedVideo(const AdLocation& location) override;
  bool hasRewardedVideo(const AdLocation& location) override;
  void showRewardedVideo(const AdLocation& location) override;
  void cacheInterstitial(const AdLocation& location) override;
  bool hasInterstitial(const AdLocation& location) override;
  void showInterstitial(const AdLocation& location) override;

  AdNetworkConfig& adConfig() override { return config_; }
  [[nodiscard]] SecondNetConfig& config() { return config_; }

  // State without a trace in the call log, for tests.
  [[nodiscard]] bool rewardedCached(const AdLocation& location) const;
  [[nodiscard]] bool interstitialCached(const AdLocation& location) const;
  // Puts an ad in (or takes it out of) a location at once, without an event.
  void setRewardedCached(const AdLocation& location, bool cached);
  void setInterstitialCached(const AdLocation& location, bool cached);

 private:
  struct Slot {
    bool cached = false;
    bool caching = false;
  };
  using Slots = std::map<const AdLocation*, Slot>;
  void cache(Slots& slots, const AdLocation& location, Event<const AdLocation&, int>& failed, bool rewarded);
  [[nodiscard]] static bool cachedIn(const Slots& slots, const AdLocation& location);

  SecondNetConfig config_;
  Slots rewarded_;
  Slots interstitials_;
};

}  // namespace hd::sdk
