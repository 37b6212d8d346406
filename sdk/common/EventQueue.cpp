#include "sdk/common/EventQueue.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace hd::sdk {

namespace {
// Sums of float frame deltas drift by far less than this over any ad's latency.
constexpr double kDueSlack = 1e-6;
}  // namespace

void EventQueue::post(double delaySeconds, std::function<void()> delivery, const void* tag) {
  if (!delivery) return;
  pending_.push_back({nextSeq_++, delaySeconds > 0 ? delaySeconds : 0.0, time_.frame(), tag, std::move(delivery)});
}

long EventQueue::nextDue(std::uint64_t lastSeq, bool ignoreTime) const {
  long best = -1;
  for (std::size_t i = 0; i < pending_.size(); ++i) {
    const Pending& p = pending_[i];
    if (p.seq > lastSeq) continue;
    if (!ignoreTime && p.remaining > kDueSlack) continue;
    if (best < 0) {
      best = static_cast<long>(i);
      continue;
    }
    const Pending& b = pending_[static_cast<std::size_t>(best)];
    if (p.remaining < b.remaining - kDueSlack || (p.remaining <= b.remaining + kDueSlack && p.seq < b.seq))
      best = static_cast<long>(i);
  }
  return best;
}

void EventQueue::runAt(std::size_t index) {
  auto delivery = std::move(pending_[index].delivery);
  pending_.erase(pending_.begin() + static_cast<long>(index));
  delivery();
}

void EventQueue::advance(double realSeconds) {
  const long frame = time_.frame();
  // One step of the clock per frame, however often the owner asks.
  if (frame == advancedFrame_) realSeconds = 0;
  advancedFrame_ = frame;
  std::uint64_t lastSeq = 0;
  for (Pending& p : pending_) {
    if (p.postedFrame >= frame) continue;
    p.remaining -= realSeconds;
    lastSeq = std::max(lastSeq, p.seq);
  }
  // Only entries that were counted this frame may run; nothing posted now runs now.
  for (long i = nextDue(lastSeq, false); i >= 0; i = nextDue(lastSeq, false)) {
    if (pending_[static_cast<std::size_t>(i)].postedFrame >= frame) break;
    runAt(static_cast<std::size_t>(i));
  }
}

void EventQueue::flush() {
  const std::uint64_t lastSeq = nextSeq_ - 1;
  for (long i = nextDue(lastSeq, true); i >= 0; i = nextDue(lastSeq, true)) runAt(static_cast<std::size_t>(i));
}

void EventQueue::cancel(const void* tag) {
  if (!tag) return;
  std::erase_if(pending_, [tag](const Pending& p) { return p.tag == tag; });
}

}  // namespace hd::sdk
