/*
 * Simulates a mediation network as a small state machine over the delivery queue of its base
 * class. Game calls are recorded, then change flags or post deliveries; events are raised from
 * those deliveries and not inside the game's call, so a caller gets control back before its
 * handlers run. Rewarded videos go round a loop of fetch, available, shown, closed and fetch
 * again, while an interstitial waits for a load request each time. Both kinds share one overlay,
 * so a show is refused while another ad is up.
 */
#include "sdk/mediation/SimulatedMediation.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace hd::sdk {

SimulatedMediation::SimulatedMediation(World& world, MediationConfig config)
    : SimulatedAdNetwork("mediation", world), config_(std::move(config)) {}

void SimulatedMediation::setClientSideCallbacks(bool enabled) {
  record(fmt::format("setClientSideCallbacks {}", enabled));
  clientSide_ = enabled;
}

std::string SimulatedMediation::advertiserId() {
  record("advertiserId");
  return config_.advertiserId;
}

void SimulatedMediation::init(std::string_view appKey) {
  record(fmt::format("init {}", appKey));
  // An empty key leaves initialised_ false, so a later call with a real key still starts the
  // network normally.
  if (appKey.empty()) {
    Log::error("mediation: initialised without an application key; no ads will be served");
    return;
  }
  // A repeated init keeps the first key and starts no second fetch, whichever key it brings.
  if (initialised_) {
    if (appKey != appKey_) Log::warningf("mediation: already running with key {}; key {} ignored", appKey_, appKey);
    // A new listener learns what it missed, as the service does for each new start.
    if (rewardedAvailable_) post(0, [this] { events().rewardedVideoAvailabilityChanged.emit(true); });
    return;
  }
  initialised_ = true;
  appKey_ = appKey;
  fetchRewarded(config_.loadSeconds);
}

void SimulatedMediation::validateIntegration() {
  record("validateIntegration");
  Log::infof("mediation: integration {} (key \"{}\", client-side rewards {})",
             initialised_ ? "initialised" : "not initialised", appKey_, clientSide_ ? "on" : "off");
}

// Queues one answer for a rewarded video. The guard makes extra calls harmless: while a fetch is
// pending or a video is available, nothing is queued.
void SimulatedMediation::fetchRewarded(double delaySeconds) {
  if (rewardedFetching_ || rewardedAvailable_) return;
  rewardedFetching_ = true;
  // The delivery remembers the generation it was posted under. If it was posted at 0 and
  // setRewardedAvailable() has since raised the counter to 1, it returns without touching
  // rewardedFetching_, which may by then belong to a newer fetch.
  post(delaySeconds, [this, generation = fetchGeneration_] {
    if (generation != fetchGeneration_) return;
    rewardedFetching_ = false;
    if (rewardedAvailable_ || showing()) return;
    if (answerLoad().filled) {
      changeAvailability(true);
    } else {
      // The retry passes the guard at the top only because rewardedFetching_ was cleared before
      // this point. With the default setting an unfilled fetch is repeated after 30 seconds, and
      // again until one is filled.
      fetchRewarded(config_.rewardedRetrySeconds);
    }
  });
}

// Raises the event only on a real change; setting the value it already has stays silent.
void SimulatedMediation::changeAvailability(bool available) {
  if (rewardedAvailable_ == available) return;
  rewardedAvailable_ = available;
  events().rewardedVideoAvailabilityChanged.emit(available);
}

// Queues the error for the frame loop. The event is captured by reference, so callers must pass a
// member of events(), which lives as long as this object.
void SimulatedMediation::fail(Event<MediationError>& event, int code, std::string text) {
  post(0, [&event, error = MediationError{code, std::move(text)}] { event.emit(error); });
}

void SimulatedMediation::loadInterstitial() {
  record("loadInterstitial");
  if (!initialised_) {
    fail(events().interstitialAdLoadFailed, config_.notInitialisedCode, "not initialised");
    return;
  }
  if (interstitialLoading_ || interstitialReady_) return;
  interstitialLoading_ = true;
  post(config_.loadSeconds, [this] {
    interstitialLoading_ = false;
    const LoadAnswer answer = answerLoad();
    if (answer.filled) {
      // Set before the event goes out, so a handler may show the interstitial straight away.
      interstitialReady_ = true;
      events().interstitialAdReady.emit();
    } else {
      events().interstitialAdLoadFailed.emit({answer.code, answer.text});
    }
  });
}

bool SimulatedMediation::isInterstitialReady() {
  record("isInterstitialReady");
  return interstitialReady_;
}

void SimulatedMediation::showInterstitial(std::string_view placement) {
  record(fmt::format("showInterstitial {}", placement));
  // Needs no test of initialised_: loads are refused before init, so nothing is ready then unless
  // a test control made it so.
  if (!interstitialReady_) {
    fail(events().interstitialAdShowFailed, config_.notReadyCode, "no interstitial is ready");
    return;
  }
  // Checked before the ready flag is cleared, so a refused show keeps the interstitial for a later
  // attempt.
  if (showing()) {
    fail(events().interstitialAdShowFailed, config_.busyCode, "another ad is on screen");
    return;
  }
  interstitialReady_ = false;
  AdOverlay::Listener listener;
  // The overlay's callbacks only post, which keeps the game's handlers out of the overlay's own
  // code.
  listener.clicked = [this] { post(0, [this] { events().interstitialAdClicked.emit(); }); };
  listener.closed = [this](bool) { post(0, [this] { events().interstitialAdClosed.emit(); }); };
  openOverlay(AdOverlay::Kind::Interstitial, std::string(placement), std::move(listener));
  post(0, [this] {
    events().interstitialAdOpened.emit();
    events().interstitialAdShowSucceeded.emit();
  });
}

bool SimulatedMediation::isRewardedVideoAvailable() {
  record("isRewardedVideoAvailable");
  return rewardedAvailable_;
}

void SimulatedMediation::showRewardedVideo(std::string_view placement) {
  record(fmt::format("showRewardedVideo {}", placement));
  if (!initialised_) {
    fail(events().rewardedVideoAdShowFailed, config_.notInitialisedCode, "not initialised");
    return;
  }
  if (!rewardedAvailable_) {
    fail(events().rewardedVideoAdShowFailed, config_.notReadyCode, "no rewarded video is available");
    return;
  }
  // A rewarded video on screen has already cleared its availability, so a second request normally
  // fails above as not ready. This case is reached when, for example, an interstitial is up.
  if (showing()) {
    fail(events().rewardedVideoAdShowFailed, config_.busyCode, "another ad is on screen");
    return;
  }
  // Copied now and captured by value: the placement text may be gone by the time the events run,
  // and a change of config during the video does not alter its reward.
  const MediationPlacement reward{std::string(placement), config_.rewardName, config_.rewardAmount};
  AdOverlay::Listener listener;
  listener.ended = [this, reward] {
    post(0, [this, reward] {
      events().rewardedVideoAdEnded.emit();
      // Read at delivery, so switching the callbacks while the video plays still decides where
      // this reward goes.
      if (clientSide_) {
        events().rewardedVideoAdRewarded.emit(reward);
      } else {
        Log::info("mediation: reward reported to the reward server only (client-side callbacks are off)");
      }
    });
  };
  listener.clicked = [this, reward] { post(0, [this, reward] { events().rewardedVideoAdClicked.emit(reward); }); };
  // Closing starts the next fetch whether or not the video reached its end.
  listener.closed = [this](bool) {
    post(0, [this] { events().rewardedVideoAdClosed.emit(); });
    fetchRewarded(config_.loadSeconds);
  };
  openOverlay(AdOverlay::Kind::Rewarded, reward.placementName, std::move(listener));
  // The video on screen is used up: nobody may ask to show it a second time.
  rewardedAvailable_ = false;
  // The flag was cleared directly, without changeAvailability(), so the matching event is raised
  // by hand here to fall between opened and started.
  post(0, [this] {
    events().rewardedVideoAdOpened.emit();
    events().rewardedVideoAvailabilityChanged.emit(false);
    events().rewardedVideoAdStarted.emit();
  });
}

void SimulatedMediation::onApplicationPause(bool paused) {
  record(fmt::format("onApplicationPause {}", paused));
  setPaused(paused);
}

void SimulatedMediation::setRewardedAvailable(bool available) {
  // A fetch on its way no longer matters; a later show or close starts the next one.
  ++fetchGeneration_;
  // The outdated delivery returns before it would clear this mark. Left set, it would make
  // fetchRewarded() refuse every later fetch.
  rewardedFetching_ = false;
  // The flag itself changes only in the delivery, so until then rewardedAvailable() still gives
  // the old value.
  post(0, [this, available] { changeAvailability(available); });
}

void SimulatedMediation::setInterstitialReady(bool ready) {
  interstitialLoading_ = false;
  interstitialReady_ = ready;
}

}  // namespace hd::sdk
