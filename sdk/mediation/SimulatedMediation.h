#pragma once
// The mediation SDK as a simulated network. After `init` it fetches a rewarded video
// by itself (again after each show, and after a fetch that finds none) and reports
// each change of availability. Interstitials load on request; a load while one is
// loading or ready is ignored. A shown ad opens an overlay; its end and its close
// raise the events in the order the service raises them:
//   rewarded: opened, availability false, started ... ended, rewarded ... closed
//   interstitial: opened, show succeeded ... closed
// A video closed before its end raises neither ended nor rewarded. While the
// application is paused nothing moves: no answers, no countdown.
#include "sdk/common/SimulatedAdNetwork.h"
#include "sdk/mediation/MediationConfig.h"
#include "sdk/mediation/MediationSdk.h"

namespace hd::sdk {

class SimulatedMediation : public SimulatedAdNetwork, public MediationSdk {
 public:
  SimulatedMediation(World& world, MediationConfig config);

  void setClientSideCallbacks(bool enabled) override;
  std::string advertiserId() override;
  void init(std::string_view appKey) override;
  void validateIntegration() override;
  void loadInterstitial() override;
  bool isInterstitialReady() override;
  void showInterstitial(std::string_view placement) override;
  bool isRewardedVideoAvailable() override;
  void showRewardedVideo(std::string_view placement) override;
  void onApplicationPause(bool paused) override;

  AdNetworkConfig& adConfig() override { return config_; }
  [[nodiscard]] MediationConfig& config() { return config_; }

  [[nodiscard]] bool initialised() const { return initialised_; }
  [[nodiscard]] const std::string& appKey() const { return appKey_; }
  [[nodiscard]] bool clientSideCallbacks() const { return clientSide_; }
  [[nodiscard]] bool rewardedAvailable() const { return rewardedAvailable_; }
  [[nodiscard]] bool interstitialReady() const { return interstitialReady_; }

  // Test controls: make a video available (or not) from the next frame, reported like
  // a fetch; make an interstitial ready at once, without an event.
  void setRewardedAvailable(bool available);
  void setInterstitialReady(bool ready);

 private:
  void fetchRewarded(double delaySeconds);
  void changeAvailability(bool available);
  void fail(Event<MediationError>& event, int code, std::string text);

  MediationConfig config_;
  std::string appKey_;
  bool clientSide_ = false;
  bool initialised_ = false;
  bool rewardedAvailable_ = false;
  bool rewardedFetching_ = false;
  int fetchGeneration_ = 0;
  bool interstitialReady_ = false;
  bool interstitialLoading_ = false;
};

}  // namespace hd::sdk
