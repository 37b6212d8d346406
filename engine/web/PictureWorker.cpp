/*
 * Runs a single background thread over a queue guarded by one mutex. Callers add and remove jobs
 * under that mutex; the thread holds it only to fetch a job and to file the result, so decoding
 * itself blocks nobody. Job numbers start at 1, which leaves 0 to mean that nothing is running.
 */
#include "engine/web/PictureWorker.h"

#include <algorithm>

namespace hd {

PictureWorker::PictureWorker() : thread_([this] { run(); }) {}

PictureWorker::~PictureWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_one();
  // Waits for a decode already in progress to end; queued jobs were dropped above.
  thread_.join();
}

std::uint64_t PictureWorker::post(std::string body, const PictureLimits& limits) {
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    id = next_++;
    queue_.push_back({id, std::move(body), limits});
  }
  wake_.notify_one();
  return id;
}

void PictureWorker::cancel(std::uint64_t job) {
  std::lock_guard lock(mutex_);
  std::erase_if(queue_, [job](const Job& j) { return j.id == job; });
  std::erase_if(done_, [job](const Done& d) { return d.job == job; });
  if (running_ == job) cancelledRunning_ = job;
}

std::vector<PictureWorker::Done> PictureWorker::take() {
  std::lock_guard lock(mutex_);
  std::vector<Done> out;
  out.swap(done_);
  return out;
}

void PictureWorker::run() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      if (stopping_) return;
      job = std::move(queue_.front());
      queue_.pop_front();
      running_ = job.id;
    }
    Done done{job.id, nullptr, {}};
    done.texture = Texture::decode({reinterpret_cast<const std::uint8_t*>(job.body.data()), job.body.size()},
                                   done.error, job.limits);
    job.body = {};
    std::lock_guard lock(mutex_);
    running_ = 0;
    // Job numbers are not reused, so a stale cancelledRunning_ cannot match a later job.
    if (cancelledRunning_ == job.id) continue;
    done_.push_back(std::move(done));
  }
}

}  // namespace hd
