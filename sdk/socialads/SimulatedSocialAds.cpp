/*
 * Simulates an ad network: it makes ads, answers loads after a latency and turns overlay events
 * into ad callbacks. Those callbacks are queued through post() with the ad's address as key, so
 * releaseAd() can cancel what is pending for that ad. made_ and onScreen_ hold weak pointers and
 * keep no ad alive; queued work and overlay listeners hold shared ones.
 */
#include "sdk/socialads/SimulatedSocialAds.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace hd::sdk {

SimulatedSocialAds::SimulatedSocialAds(World& world, SocialAdsConfig config)
    : SimulatedAdNetwork("socialads", world), config_(std::move(config)) {}

std::shared_ptr<RewardedAd> SimulatedSocialAds::createRewardedAd(std::string_view placementId,
                                                                 const RewardData& rewardData) {
  auto ad = std::make_shared<RewardedAd>(std::string(placementId), rewardData, ++serial_, link());
  record(fmt::format("{} create {} user={} currency={}", ad->label(), placementId, rewardData.userId,
                     rewardData.currency));
  made_.push_back(ad);
  return ad;
}

std::shared_ptr<InterstitialAd> SimulatedSocialAds::createInterstitialAd(std::string_view placementId) {
  auto ad = std::make_shared<InterstitialAd>(std::string(placementId), ++serial_, link());
  record(fmt::format("{} create {}", ad->label(), placementId));
  made_.push_back(ad);
  return ad;
}

void SimulatedSocialAds::noteCall(const SocialAd& ad, std::string_view operation) {
  record(fmt::format("{} {}", ad.label(), operation));
}

void SimulatedSocialAds::loadAd(SocialAd& ad) {
  // The network holds on to an ad it is working on, as the native side would.
  post(
      config_.loadSeconds,
      [this, self = ad.shared_from_this()] {
        // Decided when the latency is over, so a configuration changed during the load still
        // counts.
        const LoadAnswer answer = answerLoad();
        if (answer.filled) {
          self->deliverLoaded();
        } else {
          self->deliverFailed(answer.text);
        }
      },
      &ad);
}

// Only one ad can be up at a time; a second gets false and no callback from here.
bool SimulatedSocialAds::showAd(SocialAd& ad) {
  if (showing()) {
    Log::warningf("socialads: another ad is on screen; {} not shown", ad.label());
    return false;
  }
  auto self = ad.shared_from_this();
  // A close that comes while the reward server has not answered waits for the answer.
  struct Progress {
    bool validating = false;
    bool closeWaiting = false;
  };
  // Shared, because the ended and closed listeners and the queued server answer must all see the
  // same flags.
  auto progress = std::make_shared<Progress>();
  AdOverlay::Listener listener;
  listener.clicked = [this, self] {
    post(
        0, [self] { self->deliverClicked(); }, self.get());
  };
  if (ad.kind() == SocialAd::Kind::Rewarded) {
    listener.ended = [this, self, progress] {
      // Set before the answer is queued, so a close arriving in between knows that it has to wait.
      progress->validating = true;
      post(
          config_.validationSeconds,
          [this, self, progress] {
            // The reward goes out before a waiting close, so the game hears the verdict first. A
            // video closed before its end never sets validating and closes without a verdict.
            progress->validating = false;
            static_cast<RewardedAd&>(*self).deliverReward(config_.serverValidates);
            if (progress->closeWaiting) close(self);
          },
          self.get());
    };
  }
  listener.closed = [this, self, progress](bool) {
    if (progress->validating) {
      progress->closeWaiting = true;
    } else {
      close(self);
    }
  };
  openOverlay(ad.kind() == SocialAd::Kind::Rewarded ? AdOverlay::Kind::Rewarded : AdOverlay::Kind::Interstitial,
              ad.placementId(), std::move(listener));
  onScreen_ = self;
  post(
      0, [self] { self->deliverImpression(); }, &ad);
  return true;
}

// The lambda's shared pointer keeps the ad alive between the two calls, even if the closed
// callback drops the last outside reference.
void SimulatedSocialAds::close(const std::shared_ptr<SocialAd>& ad) {
  post(
      0,
      [ad] {
        ad->deliverClosed();
        if (ad->kind() == SocialAd::Kind::Rewarded) static_cast<RewardedAd&>(*ad).deliverScreenDestroyed();
      },
      ad.get());
}

void SimulatedSocialAds::releaseAd(SocialAd& ad) {
  cancel(&ad);
  // The overlay is taken down only if it belongs to this ad; releasing another one leaves the
  // screen alone.
  if (onScreen_.lock().get() == &ad) {
    if (AdOverlay* o = overlay()) o->abandon();
    onScreen_.reset();
  }
}

std::vector<std::shared_ptr<SocialAd>> SimulatedSocialAds::ads() const {
  std::vector<std::shared_ptr<SocialAd>> out;
  for (const auto& w : made_)
    if (auto ad = w.lock()) out.push_back(std::move(ad));
  return out;
}

// An ordinary close does not reset onScreen_, so showing() has to confirm that an ad is still up.
std::shared_ptr<SocialAd> SimulatedSocialAds::onScreen() const { return showing() ? onScreen_.lock() : nullptr; }

bool SimulatedSocialAds::destroyScreen() {
  // This strong pointer keeps the ad alive while the overlay is abandoned and until its notice is
  // queued.
  auto ad = onScreen();
  AdOverlay* o = overlay();
  if (!ad || !o) return false;
  o->abandon();
  onScreen_.reset();
  if (ad->kind() == SocialAd::Kind::Rewarded)
    post(
        0, [ad] { static_cast<RewardedAd&>(*ad).deliverScreenDestroyed(); }, ad.get());
  return true;
}

}  // namespace hd::sdk
