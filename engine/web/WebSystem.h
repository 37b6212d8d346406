#pragma once
// Runs a world's web requests: one curl multi handle polled once a frame in the Web
// phase (just before routines, so a routine waiting for a request resumes in the frame
// it finished). No threads of our own; polling never blocks the frame.
//
// Pictures are decoded on the main thread as their downloads complete. When several
// complete together the decodes are spread over frames: each frame decodes at least
// one, and another only while one more like the last would still fit in the decode
// budget.
#include <cstddef>
#include <memory>

#include "engine/scene/FrameSystem.h"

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

  // Requests running or waiting for their picture decode.
  [[nodiscard]] std::size_t activeCount() const;
  void setDecodeBudget(double seconds) { decodeBudget_ = seconds; }

  // Used by WebRequest.
  void start(const std::shared_ptr<detail::WebTransfer>& transfer);
  void abort(detail::WebTransfer& transfer);

 private:
  struct Impl;
  void finish(detail::WebTransfer& transfer, int result);
  void release(detail::WebTransfer& transfer);
  void decodePictures();

  std::unique_ptr<Impl> impl_;
  double decodeBudget_ = 0.001;
  double lastDecodeSeconds_ = 0;
};

}  // namespace hd
