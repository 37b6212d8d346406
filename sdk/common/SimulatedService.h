#pragma once
// The shared frame of the simulated services: a queue of promised deliveries that the
// frame loop runs on the main thread in real time, and a log of every call the game
// made, in order, for tests. Each service is a module of the world it serves, attached
// the first time the game asks for it, so a new world starts with a fresh service.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/FrameSystem.h"
#include "sdk/common/EventQueue.h"

namespace hd {
class Time;
}

namespace hd::sdk {

class SimulatedService : public FrameSystem {
 public:
  // The delta the phase passes is ignored: services count real time.
  void step(float) override;

  [[nodiscard]] const std::string& name() const { return name_; }
  // Every call the game made, as "operation argument", oldest first.
  [[nodiscard]] const std::vector<std::string>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

  // Runs `delivery` from the frame loop after `delaySeconds` of real time (test
  // drivers use it to raise events as the service would).
  void post(double delaySeconds, std::function<void()> delivery, const void* tag = nullptr) {
    queue_.post(delaySeconds, std::move(delivery), tag);
  }
  [[nodiscard]] std::size_t pending() const { return queue_.size(); }
  // Delivers everything promised now, whatever its delay.
  void deliverNow() { queue_.flush(); }

 protected:
  SimulatedService(std::string name, const Time& time) : name_(std::move(name)), time_(time), queue_(time) {}

  void record(std::string call) { calls_.push_back(std::move(call)); }
  void cancel(const void* tag) { queue_.cancel(tag); }
  // One frame of real time; the default runs what is due.
  virtual void advance(double realSeconds) { queue_.advance(realSeconds); }

 private:
  std::string name_;
  const Time& time_;
  EventQueue queue_;
  std::vector<std::string> calls_;
};

}  // namespace hd::sdk
