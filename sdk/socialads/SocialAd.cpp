/*
 * Keeps the state of one ad and decides which calls and network events may move it on. The game's
 * load, show and release go out through the SDK link, and the network's answers come back through
 * the deliver methods, where loaded, failed and closed must fit the current state. A call is noted
 * with the SDK before the state is checked, so refused calls are noted too. Released is final: no
 * method here leaves it.
 */
#include "sdk/socialads/SocialAd.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"
#include "sdk/socialads/SocialAdsSdk.h"

namespace hd::sdk {

namespace {
const char* stateName(SocialAd::State s) {
  switch (s) {
    case SocialAd::State::Created:
      return "created";
    case SocialAd::State::Loading:
      return "loading";
    case SocialAd::State::Loaded:
      return "loaded";
    case SocialAd::State::Failed:
      return "failed";
    case SocialAd::State::Showing:
      return "showing";
    case SocialAd::State::Closed:
      return "closed";
    case SocialAd::State::Released:
      return "released";
  }
  return "?";
}

// An object on its way out at the end of the frame counts as gone already.
bool stillThere(const Object* o) {
  // A registered object that is neither a component nor an entity counts as there for as long as
  // the pointer is not null.
  if (!o) return false;
  if (auto* c = dynamic_cast<const Component*>(o)) return !c->isBeingDestroyed();
  if (auto* e = dynamic_cast<const Entity*>(o)) return !e->isBeingDestroyed();
  return true;
}
}  // namespace

SocialAd::SocialAd(Kind kind, std::string placementId, int serial, std::shared_ptr<SocialAdsLink> link)
    : kind_(kind), placementId_(std::move(placementId)), serial_(serial), link_(std::move(link)) {}

std::string SocialAd::label() const {
  return fmt::format("{}#{}", kind_ == Kind::Rewarded ? "rewarded" : "interstitial", serial_);
}

void SocialAd::registerWith(Object& sceneObject) {
  if (auto* s = sdk()) s->noteCall(*this, "register");
  if (state_ == State::Released) return;
  registered_.reset(&sceneObject);
  everRegistered_ = true;
}

void SocialAd::load() {
  auto* s = sdk();
  if (s) s->noteCall(*this, "load");
  // Created, Failed and Closed get past this check, so one ad object can load again after a
  // failure or a close.
  if (state_ == State::Loading || state_ == State::Loaded || state_ == State::Showing || state_ == State::Released) {
    Log::warningf("socialads: {} is {}; load ignored", label(), stateName(state_));
    return;
  }
  if (!s) return;
  // Set before the network is asked: an answer given inside loadAd would be dropped if the state
  // were not Loading yet.
  state_ = State::Loading;
  s->loadAd(*this);
}

bool SocialAd::isValid() {
  if (auto* s = sdk()) s->noteCall(*this, "isValid");
  return state_ == State::Loaded;
}

bool SocialAd::show() {
  auto* s = sdk();
  if (s) s->noteCall(*this, "show");
  if (state_ != State::Loaded) {
    Log::warningf("socialads: {} is {}; nothing shown", label(), stateName(state_));
    return false;
  }
  // A refusal by the network leaves the ad Loaded, so show can be tried again later.
  if (!s || !s->showAd(*this)) return false;
  state_ = State::Showing;
  return true;
}

void SocialAd::release() {
  auto* s = sdk();
  if (s) s->noteCall(*this, "release");
  if (state_ == State::Released) return;
  // Marked first, so a second release while the callbacks are being dropped returns early.
  state_ = State::Released;
  // Callbacks often hold their owner's ad objects; dropping them breaks the cycle.
  dropCallbacks();
  if (s) s->releaseAd(*this);
}

bool SocialAd::mayCallBack() {
  if (state_ == State::Released) return false;
  // Warned about once per ad. An object that was registered and has since gone silences the
  // callbacks without a warning.
  if (!everRegistered_) {
    if (!warnedUnregistered_)
      Log::warningf("socialads: {} is not registered with an object of the scene; its callbacks do not run", label());
    warnedUnregistered_ = true;
    return false;
  }
  return stillThere(registered_.get());
}

void SocialAd::dropCallbacks() {
  loaded_ = nullptr;
  impression_ = nullptr;
  clicked_ = nullptr;
  closed_ = nullptr;
  failed_ = nullptr;
}

void SocialAd::deliverLoaded() {
  if (state_ != State::Loading) return;
  // The state moves before the callback runs, so a loaded callback can call show at once.
  state_ = State::Loaded;
  run(loaded_);
}

void SocialAd::deliverFailed(const std::string& error) {
  if (state_ != State::Loading) return;
  state_ = State::Failed;
  run(failed_, error);
}

void SocialAd::deliverImpression() { run(impression_); }
void SocialAd::deliverClicked() { run(clicked_); }

void SocialAd::deliverClosed() {
  if (state_ != State::Showing) return;
  state_ = State::Closed;
  run(closed_);
}

}  // namespace hd::sdk
