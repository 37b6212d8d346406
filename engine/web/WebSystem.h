#pragma once
// Runs a world's web requests: one curl multi handle polled once a frame in the Web
// phase (just before routines, so a routine waiting for a request resumes in the frame
// it finished). Polling never blocks the frame.
//
// Pictures are decoded on one worker thread of the system's own as their downloads
// complete; a frame only collects the decodes that are done, so none waits for one.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/FrameSystem.h"
#include "engine/web/WebAnswer.h"

namespace hd {

class World;
namespace detail {
struct WebTransfer;
}

class WebSystem : public FrameSystem {
 public:
  WebSystem();
  ~WebSystem() override;
  WebSystem(const WebSystem&) = delete;
  WebSystem& operator=(const WebSystem&) = delete;

  // The system of `world`, attached on first use.
  static WebSystem& of(World& world);

  void step(float delta) override;

  // Every request that finishes from now on is handed to `sink` as it finishes.
  void recordAnswers(std::function<void(const WebAnswer&)> sink);
  // From now on no request reaches the network: each gets the first unused answer
  // recorded for its method and address, on the frame it was recorded on, and one
  // with no answer left stays open, as it was when the recording ended.
  void playBack(std::vector<WebAnswer> answers);

  // Requests running or waiting for their picture decode.
  [[nodiscard]] std::size_t activeCount() const;

  // Used by WebRequest.
  void start(const std::shared_ptr<detail::WebTransfer>& transfer);
  void abort(detail::WebTransfer& transfer);

 private:
  struct Impl;
  void finish(detail::WebTransfer& transfer, int result);
  void release(detail::WebTransfer& transfer);
  void collectPictures();
  void completed(const detail::WebTransfer& transfer);

  std::unique_ptr<Impl> impl_;
};

}  // namespace hd
