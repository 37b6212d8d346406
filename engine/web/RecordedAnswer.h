#pragma once
// What the recording keeps of a finished request, and how a recorded answer finishes a
// request on playback: shared by the desktop's and the browser's web layers, so a
// replay plays the same in both.
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/web/WebAnswer.h"

namespace hd::detail {

struct WebTransfer;

// A finished transfer as a recording keeps it: a picture by its size only.
[[nodiscard]] WebAnswer recordedAnswer(const WebTransfer& transfer, long frame);
// Finishes `transfer` with `answer`, a picture held to the request's own limits as a
// download would be.
void finishWithRecordedAnswer(WebTransfer& transfer, const WebAnswer& answer);

// A recording's answers standing in for the network: each request taken gets the first
// unused answer recorded for its method, address and kind, on the frame it was recorded
// on. One with no answer left stays open, as it was when the recording ended: failing
// it would hand the game a network error the recorded run never had.
class RecordedPlayback {
 public:
  void load(std::vector<WebAnswer> answers);
  [[nodiscard]] bool active() const { return active_; }
  void take(std::shared_ptr<WebTransfer> transfer);
  // Finishes every taken request whose answer's frame has come.
  void deliver(long frame);
  // Lets go of `transfer` without finishing it (its owner aborted it).
  void forget(const WebTransfer& transfer);
  // Fails every request still waiting (the world shuts down).
  void failWaiting(const std::string& reason);
  [[nodiscard]] std::size_t waitingCount() const { return waiting_.size(); }

 private:
  static constexpr std::size_t kNeverAnswered = static_cast<std::size_t>(-1);
  bool active_ = false;
  std::vector<WebAnswer> answers_;
  std::vector<bool> used_;
  std::vector<std::pair<std::shared_ptr<WebTransfer>, std::size_t>> waiting_;  // with their answer
};

}  // namespace hd::detail
