#pragma once
// The deliveries a simulated service has promised: each runs on the main thread from
// the frame loop once its delay has passed. Delays count real (unscaled) seconds, since
// ads and dialogs run while the game is paused, and, like the engine's waits, count
// from the frame after the one in which the delivery was posted; so even a delay of 0
// never runs inside the call that posted it.
#include <cstdint>
#include <functional>
#include <vector>

namespace hd {
class Time;
}

namespace hd::sdk {

class EventQueue {
 public:
  // Frames are counted on the clock of the world the queue serves.
  explicit EventQueue(const Time& time) : time_(time) {}

  // `tag` groups deliveries that can be cancelled together (those of one ad object).
  void post(double delaySeconds, std::function<void()> delivery, const void* tag = nullptr);
  // Moves the clock on and runs what is due, the earliest due first, posting order
  // among equals.
  void advance(double realSeconds);
  // Runs everything pending now, in due order, whatever its delay. Deliveries that
  // these post wait for the frame loop.
  void flush();
  void cancel(const void* tag);
  void clear() { pending_.clear(); }

  [[nodiscard]] std::size_t size() const { return pending_.size(); }
  [[nodiscard]] bool empty() const { return pending_.empty(); }

 private:
  struct Pending {
    std::uint64_t seq;
    double remaining;
    long postedFrame;
    const void* tag;
    std::function<void()> delivery;
  };
  // The due entry to run next among those posted up to `lastSeq`, or -1.
  [[nodiscard]] long nextDue(std::uint64_t lastSeq, bool ignoreTime) const;
  void runAt(std::size_t index);

  const Time& time_;
  std::vector<Pending> pending_;
  std::uint64_t nextSeq_ = 1;
  long advancedFrame_ = -1;
};

}  // namespace hd::sdk
