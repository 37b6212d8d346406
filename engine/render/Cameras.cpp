/*
 * Answers whether a point could be seen from a live camera, and runs put-off work just before a
 * draw. Cameras enter and leave `live_` as they are switched on and off; mayShow() walks that list
 * and takes each view direction from aheadOf(), which caches it by list position. Waiters stay
 * listed until catchUpForDraw() returns true.
 */
#include "engine/render/Cameras.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace hd {

void Cameras::add(Camera& camera) {
  if (std::find(live_.begin(), live_.end(), &camera) == live_.end()) live_.push_back(&camera);
}

void Cameras::remove(Camera& camera) { std::erase(live_, &camera); }

Vec3 Cameras::aheadOf(const Camera& c, std::size_t i) const {
  if (facing_.size() != live_.size()) facing_.resize(live_.size());
  Facing& f = facing_[i];
  const Quat rotation = c.transform().rotation();
  std::uint64_t turn[2];
  std::memcpy(turn, &rotation, sizeof turn);
  // Removing a camera shifts later ones to other slots, so the camera is compared as well as the
  // rotation's bits.
  if (f.camera != &c || f.turn[0] != turn[0] || f.turn[1] != turn[1]) {
    f.camera = &c;
    f.turn[0] = turn[0];
    f.turn[1] = turn[1];
    f.ahead = rotation * Vec3::forward();
  }
  return f.ahead;
}

bool Cameras::mayShow(Vec3 at, float margin) const {
  if (live_.empty()) return true;
  const bool fog = world_->renderSettings().fog();
  for (std::size_t i = 0; i < live_.size(); ++i) {
    const Camera& c = *live_[i];
    const float reach = std::max(c.reach(fog), 0.0f) + margin;
    const Vec3 d = at - c.transform().position();
    const float far = d.lengthSquared();
    if (far > reach * reach) continue;
    const float behind = -dot(d, aheadOf(c, i)) - margin;
    // With margin 2, a point 10 straight back gives 8, and 64 > 25 passes this camera over.
    if (behind > 0 && behind * behind > 0.25f * far) continue;
    return true;
  }
  return false;
}

void Cameras::wait(DrawWaiter& waiter) {
  if (std::find(waiters_.begin(), waiters_.end(), &waiter) == waiters_.end()) waiters_.push_back(&waiter);
}

void Cameras::stopWaiting(DrawWaiter& waiter) { std::erase(waiters_, &waiter); }

void Cameras::beforeDraw() {
  // A waiter that caught up leaves the list; one may not add or remove another here.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < waiters_.size(); ++i)
    if (!waiters_[i]->catchUpForDraw()) waiters_[kept++] = waiters_[i];
  waiters_.resize(kept);
}

}  // namespace hd
