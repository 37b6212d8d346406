#pragma once
// The one random source of the game. Seedable for reproducible runs; tests queue the
// next draws so rules that depend on chance are checked exactly.
#include "engine/math/Vec3.h"

#include <cstdint>
#include <deque>
#include <random>

namespace hd {

class Random {
public:
  static void seed(std::uint64_t s);
  // A whole number in [min, maxExclusive); min itself when the range is empty.
  static int intRange(int min, int maxExclusive);
  // A float in [min, max], both ends included.
  static float floatRange(float min, float max);
  static float unit() { return floatRange(0.0f, 1.0f); }
  // A point inside the unit ball.
  static Vec3 inUnitSphere();

  // Queued values are returned by the next draws, whatever their kind, before the
  // generator is asked again. An int draw takes the queued value as is.
  static void queue(double value) { queued_.push_back(value); }
  static void clearQueue() { queued_.clear(); }
  [[nodiscard]] static std::size_t queued() { return queued_.size(); }

private:
  static bool takeQueued(double& out);
  static inline std::mt19937_64 engine_{0x5eed};
  static inline std::deque<double> queued_;
};

}  // namespace hd
