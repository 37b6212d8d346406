#pragma once
// The generator's own random source. The standard distributions differ between
// library implementations, so every draw is made here from a splitmix64 stream: the
// same seed writes the same level everywhere.
#include <cstdint>

namespace levelgen {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : state_(seed) {}

  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1).
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
  // Uniform whole number in [lo, hi], both included.
  int between(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(next() % static_cast<std::uint64_t>(hi - lo + 1));
  }
  bool chance(double p) { return unit() < p; }

 private:
  std::uint64_t state_;
};

// A level's own seed from the set's seed and the level's number, so one level can be
// remade alone and changing one level's rules leaves the others' draws alone.
inline std::uint64_t levelSeed(std::uint64_t setSeed, int index) {
  Rng mix(setSeed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(index + 1)));
  return mix.next() % 1000000000ull;
}

}  // namespace levelgen
