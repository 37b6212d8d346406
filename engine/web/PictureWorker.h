#pragma once
// One thread that decodes downloaded pictures, so no frame waits for a decode. The
// frame loop hands a body over with post() and collects what is ready with take();
// pictures are decoded one at a time, in the order they were posted.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/web/Texture.h"

namespace hd {

class PictureWorker {
 public:
  struct Done {
    std::uint64_t job = 0;
    std::shared_ptr<const Texture> texture;  // null on failure
    std::string error;
  };

  PictureWorker();
  ~PictureWorker();
  PictureWorker(const PictureWorker&) = delete;
  PictureWorker& operator=(const PictureWorker&) = delete;

  // Queues a decode; the returned number names it in take()'s results.
  std::uint64_t post(std::string body, const PictureLimits& limits);
  // Drops a queued job (a running one finishes and its result is discarded).
  void cancel(std::uint64_t job);
  // The decodes finished since the last call, in posting order. Never blocks on a decode.
  std::vector<Done> take();

 private:
  struct Job {
    std::uint64_t id;
    std::string body;
    PictureLimits limits;
  };
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> queue_;
  std::vector<Done> done_;
  std::uint64_t next_ = 1;
  std::uint64_t cancelledRunning_ = 0;
  std::uint64_t running_ = 0;
  bool stopping_ = false;
  std::thread thread_;  // last: started once everything above exists
};

}  // namespace hd
