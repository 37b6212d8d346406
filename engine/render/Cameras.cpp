#include "engine/render/Cameras.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/scene/Entity.h"
#include "engine/scene/World.h"

namespace hd {

void Cameras::add(Camera& camera) {
  if (std::find(live_.begin(), live_.end(), &camera) == live_.end()) live_.push_back(&camera);
}

void Cameras::remove(Camera& camera) { std::erase(live_, &camera); }

bool Cameras::mayShow(Vec3 at, float margin) const {
  if (live_.empty()) return true;
  const bool fog = world_->renderSettings().fog();
  for (const Camera* c : live_) {
    const float reach = std::max(c->reach(fog), 0.0f) + margin;
    if ((at - c->transform().position()).lengthSquared() <= reach * reach) return true;
  }
  return false;
}

}  // namespace hd
