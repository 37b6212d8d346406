/*
 * Simulates an ad network that keeps a separate slot per location for rewarded videos and for
 * interstitials. A cache request marks the slot as caching and posts an answer, which either fills
 * the slot or raises the failure event; a show empties the slot and opens the overlay, whose
 * callbacks post the closing events. Slots are keyed by the address of the location, which works
 * because each name has a single AdLocation object. Nothing is fetched again by itself: after a
 * show the game has to cache anew.
 */
#include "sdk/secondnet/SimulatedSecondNet.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace hd::sdk {

SimulatedSecondNet::SimulatedSecondNet(World& world, SecondNetConfig config)
    : SimulatedAdNetwork("secondnet", world), config_(std::move(config)) {}

// Uses find() and not operator[], so asking about a location creates no slot; one never requested
// counts as not cached.
bool SimulatedSecondNet::cachedIn(const Slots& slots, const AdLocation& location) {
  auto it = slots.find(&location);
  return it != slots.end() && it->second.cached;
}

// Shared by both kinds of ad: the caller picks the slot map and the failure event that go
// together.
void SimulatedSecondNet::cache(Slots& slots, const AdLocation& location, Event<const AdLocation&, int>& failed,
                               bool rewarded) {
  Slot& slot = slots[&location];
  if (slot.cached || slot.caching) return;
  slot.caching = true;
  const AdLocation* where = &location;
  // The captured references and pointer must outlive the delay. The slot map and the event are
  // members of this object, and locations are never freed.
  post(config_.loadSeconds, [this, &slots, &failed, where, rewarded] {
    Slot& s = slots[where];
    if (!s.caching) return;  // a test settled it meanwhile
    // Cleared before any event, so a failure handler can request the same location again at once
    // without being ignored.
    s.caching = false;
    const LoadAnswer answer = answerLoad();
    if (!answer.filled) {
      failed.emit(*where, answer.code);
      return;
    }
    s.cached = true;
    // Interstitials have no event for a filled request; the game learns of one through
    // hasInterstitial().
    if (rewarded) events().didCacheRewardedVideo.emit(*where);
  });
}

void SimulatedSecondNet::cacheRewardedVideo(const AdLocation& location) {
  record(fmt::format("cacheRewardedVideo {}", location.name()));
  cache(rewarded_, location, events().didFailToLoadRewardedVideo, true);
}

bool SimulatedSecondNet::hasRewardedVideo(const AdLocation& location) {
  record(fmt::format("hasRewardedVideo {}", location.name()));
  return cachedIn(rewarded_, location);
}

void SimulatedSecondNet::showRewardedVideo(const AdLocation& location) {
  record(fmt::format("showRewardedVideo {}", location.name()));
  // Refusals here are only logged and raise no event, so a game waiting for a close would get
  // none.
  if (!cachedIn(rewarded_, location)) {
    Log::warningf("secondnet: no rewarded video cached at \"{}\"; nothing shown", location.name());
    return;
  }
  if (showing()) {
    Log::warningf("secondnet: another ad is on screen; the video at \"{}\" stays cached", location.name());
    return;
  }
  // The slot is emptied when the video opens, not when it closes, so the game may already cache
  // the next one for this location while this one plays.
  rewarded_[&location].cached = false;
  const AdLocation* where = &location;
  AdOverlay::Listener listener;
  listener.ended = [this, where] {
    // The amount is read from the config at delivery, so a change made during the video counts.
    post(0, [this, where] { events().didCompleteRewardedVideo.emit(*where, config_.rewardAmount); });
  };
  // Raised for an early close as well; the flag passed by the overlay is not used.
  listener.closed = [this, where](bool) { post(0, [this, where] { events().didCloseRewardedVideo.emit(*where); }); };
  openOverlay(AdOverlay::Kind::Rewarded, location.name(), std::move(listener));
}

void SimulatedSecondNet::cacheInterstitial(const AdLocation& location) {
  record(fmt::format("cacheInterstitial {}", location.name()));
  cache(interstitials_, location, events().didFailToLoadInterstitial, false);
}

bool SimulatedSecondNet::hasInterstitial(const AdLocation& location) {
  record(fmt::format("hasInterstitial {}", location.name()));
  return cachedIn(interstitials_, location);
}

void SimulatedSecondNet::showInterstitial(const AdLocation& location) {
  record(fmt::format("showInterstitial {}", location.name()));
  if (!cachedIn(interstitials_, location)) {
    Log::warningf("secondnet: no interstitial cached at \"{}\"; nothing shown", location.name());
    return;
  }
  // Tested before the slot is emptied, so the interstitial can still be shown once the screen is
  // free.
  if (showing()) {
    Log::warningf("secondnet: another ad is on screen; the interstitial at \"{}\" stays cached", location.name());
    return;
  }
  interstitials_[&location].cached = false;
  const AdLocation* where = &location;
  AdOverlay::Listener listener;
  // No callback for reaching the end is set, so an interstitial reports nothing but its close.
  listener.closed = [this, where](bool) { post(0, [this, where] { events().didCloseInterstitial.emit(*where); }); };
  openOverlay(AdOverlay::Kind::Interstitial, location.name(), std::move(listener));
}

bool SimulatedSecondNet::rewardedCached(const AdLocation& location) const { return cachedIn(rewarded_, location); }
bool SimulatedSecondNet::interstitialCached(const AdLocation& location) const {
  return cachedIn(interstitials_, location);
}

void SimulatedSecondNet::setRewardedCached(const AdLocation& location, bool cached) {
  // Overwrites both flags, which also settles a request under way. With {true, false} written
  // during a load, the pending delivery finds caching false and returns, leaving the video cached
  // and raising no event.
  rewarded_[&location] = Slot{cached, false};
}

void SimulatedSecondNet::setInterstitialCached(const AdLocation& location, bool cached) {
  interstitials_[&location] = Slot{cached, false};
}

}  // namespace hd::sdk
