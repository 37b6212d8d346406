#pragma once
// The random source of a world. Seedable for reproducible runs; tests queue the
// next draws so rules that depend on chance are checked exactly.
#include <cstdint>
#include <deque>
#include <random>

#include "engine/math/Vec3.h"

namespace hd {

class Random {
 public:
  void seed(std::uint64_t s);
  // A whole number in [min, maxExclusive); min itself when the range is empty.
  int intRange(int min, int maxExclusive);
  // A float in [min, max], both ends included.
  float floatRange(float min, float max);
  float unit() { return floatRange(0.0f, 1.0f); }
  // A point inside the unit ball.
  Vec3 inUnitSphere();

  // Queued values are returned by the next draws, whatever their kind, before the
  // generator is asked again. An int draw takes the queued value as is.
  void queue(double value) { queued_.push_back(value); }
  [[nodiscard]] std::size_t queued() const { return queued_.size(); }

 private:
  bool takeQueued(double& out);
  std::mt19937_64 engine_{0x5eed};
  std::deque<double> queued_;
};

}  // namespace hd
