/*
 * Draws numbers from one seeded engine, with the two range draws taking a queued value first. A
 * queued value skips the range check and leaves the engine's state untouched.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace hd {

void Random::seed(std::uint64_t s) {
  engine_.seed(s);
  // Leftover queued values would otherwise come before the newly seeded sequence.
  queued_.clear();
}

bool Random::takeQueued(double& out) {
  if (queued_.empty()) return false;
  out = queued_.front();
  queued_.pop_front();
  return true;
}

int Random::intRange(int min, int maxExclusive) {
  if (double q; takeQueued(q)) return static_cast<int>(q);
  if (maxExclusive <= min) return min;
  // The distribution includes both ends, hence the minus one.
  std::uniform_int_distribution<int> dist(min, maxExclusive - 1);
  return dist(engine_);
}

float Random::floatRange(float min, float max) {
  if (double q; takeQueued(q)) return static_cast<float>(q);
  if (max <= min) return min;
  // Draw on a closed grid so both ends can come up, as callers rely on.
  constexpr std::uint64_t kSteps = 1u << 24;
  std::uniform_int_distribution<std::uint64_t> dist(0, kSteps);
  // For the range 0 to 10, a draw of 8388608 gives t 0.5 and the result 5.
  const double t = static_cast<double>(dist(engine_)) / static_cast<double>(kSteps);
  return static_cast<float>(min + (max - min) * t);
}

Vec3 Random::inUnitSphere() {
  std::uniform_real_distribution<float> dist(-1.0f, 1.0f);
  // Redraws points from the cube until one lies in the ball, which keeps them evenly spread.
  for (;;) {
    const Vec3 p{dist(engine_), dist(engine_), dist(engine_)};
    if (p.lengthSquared() <= 1.0f) return p;
  }
}

}  // namespace hd
