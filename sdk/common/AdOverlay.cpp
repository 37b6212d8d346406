/*
 * Runs the countdown of a shown ad and reports its end, clicks and close to the listener. Each
 * advance adds time, ends the countdown once its length is reached, then lets the viewer policy
 * close the ad. The overlay to draw is found through a process-wide list of raw pointers, which
 * the constructor and destructor keep in step with the living overlays.
 */
#include "sdk/common/AdOverlay.h"

#include <algorithm>
#include <vector>

namespace hd::sdk {

namespace {
std::vector<AdOverlay*>& overlays() {
  static std::vector<AdOverlay*> list;
  return list;
}
}  // namespace

std::optional<Viewer> parseViewer(std::string_view text) {
  if (text == "person") return Viewer::Person;
  if (text == "watch") return Viewer::WatchToEnd;
  if (text == "close-early") return Viewer::CloseEarly;
  return std::nullopt;
}

AdOverlay::AdOverlay(Details details, Listener listener)
    : details_(std::move(details)), listener_(std::move(listener)) {
  details_.seconds = std::max(0.0, details_.seconds);
  // The length was made non-negative first, so the bounds are in order. A 5 second ad with a close
  // delay of 8 gets its control at 5.
  details_.closeAfterSeconds = std::clamp(details_.closeAfterSeconds, 0.0, details_.seconds);
  overlays().push_back(this);
}

AdOverlay::~AdOverlay() { std::erase(overlays(), this); }

AdOverlay* AdOverlay::current() {
  const auto& list = overlays();
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it)->open()) return *it;
  return nullptr;
}

double AdOverlay::secondsLeft() const { return std::max(0.0, details_.seconds - elapsed_); }

bool AdOverlay::closeAvailable() const { return open_ && (watched_ || elapsed_ >= details_.closeAfterSeconds); }

bool AdOverlay::close() {
  if (!closeAvailable()) return false;
  // Cleared before the callback, so a nested close() is refused and closed runs at most once.
  open_ = false;
  // Copied: the listener may drop the network's hold on this overlay.
  auto closed = listener_.closed;
  if (closed) closed(watched_);
  return true;
}

void AdOverlay::end() {
  if (watched_) return;
  watched_ = true;
  // finish() may come early: 2 seconds into a 15 second ad, this jumps to 15 and secondsLeft()
  // becomes 0.
  elapsed_ = std::max(elapsed_, details_.seconds);
  auto ended = listener_.ended;
  if (ended) ended();
}

void AdOverlay::finish() {
  if (open_) end();
}

void AdOverlay::click() {
  if (!open_) return;
  auto clicked = listener_.clicked;
  if (clicked) clicked();
}

void AdOverlay::advance(double realSeconds) {
  if (!open_) return;
  elapsed_ += std::max(0.0, realSeconds);
  // Float frame deltas may fall a hair short of a whole number of seconds.
  if (elapsed_ + 1e-6 >= details_.seconds) end();
  switch (details_.viewer) {
    case Viewer::Person:
      break;
    case Viewer::WatchToEnd:
      // If the ended callback already closed the ad, close() refuses and nothing is reported
      // twice.
      if (watched_) close();
      break;
    case Viewer::CloseEarly:
      // Refused on every advance until the close delay has passed.
      close();
      break;
  }
}

}  // namespace hd::sdk
