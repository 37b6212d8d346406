#pragma once
// The few signal-processing pieces the clip recipes are built from. Everything works on
// mono double buffers at one fixed rate, and the only randomness is a seeded generator
// of our own, so the same build writes the same bytes every time.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numbers>
#include <vector>

namespace soundgen {

constexpr int kSampleRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

using Signal = std::vector<double>;

[[nodiscard]] inline std::size_t framesFor(double seconds) {
  return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}
[[nodiscard]] inline double timeOf(std::size_t frame) { return static_cast<double>(frame) / kSampleRate; }

// splitmix64: tiny, fast and the same everywhere, unlike the standard distributions whose
// output differs between library versions.
class Noise {
 public:
  explicit Noise(std::uint64_t seed) : state_(seed) {}
  // Uniform in [-1, 1).
  double white() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
  }
  // Uniform in [lo, hi).
  double range(double lo, double hi) { return lo + (white() + 1.0) * 0.5 * (hi - lo); }

 private:
  std::uint64_t state_;
};

// A second-order filter (the usual cookbook forms), transposed direct form II so the
// coefficients can change every sample without blowing up.
class Biquad {
 public:
  void lowpass(double hz, double q);
  void highpass(double hz, double q);
  // Unit gain at the centre frequency.
  void bandpass(double hz, double q);

  double process(double x) {
    const double y = b0_ * x + z1_;
    z1_ = b1_ * x - a1_ * y + z2_;
    z2_ = b2_ * x - a2_ * y;
    return y;
  }
  void reset() { z1_ = z2_ = 0; }

 private:
  void set(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

// Runs `step(i, x)` over the buffer as if it repeated for ever: one pass to reach the
// steady state, a second that writes. Filtering a loop this way keeps it seamless.
void processCircular(Signal& s, const std::function<double(std::size_t, double)>& step);

// Envelope shapes, all 0 before the start.
[[nodiscard]] double riseCos(double t, double length);  // 0 -> 1, smooth at both ends
[[nodiscard]] double attackDecay(double t, double attack, double decayTau);

// Amplitude of a harmonic at `hz`: one below 14 kHz, fading to nothing at 18 kHz, so
// gliding tones never alias and never switch a partial on or off abruptly.
[[nodiscard]] double bandLimit(double hz);

// Adds a tone of harmonics whose pitch may glide. `weight(k, hz)` is the amplitude of
// harmonic k (1 = fundamental) when it sounds at hz.
void addHarmonics(Signal& out, double start, double length, const std::function<double(double)>& pitch,
                  const std::function<double(int, double)>& weight, const std::function<double(double)>& envelope,
                  double phase = 0);

// Finishing touches for one-shots: DC removed, raised-cosine fades so the first and last
// samples are exactly zero, peak scaled to `peak` (below 1, so never a clipped sample).
void finishOneShot(Signal& s, double fadeInSeconds, double fadeOutSeconds, double peak);
// Finishing touches for loops: DC removed without breaking the seam, peak scaled, and
// the buffer rotated to start at a quiet rising zero crossing in the given window so
// that the first play starts without a click.
void finishLoop(Signal& s, double peak, double searchFrom = 0, double searchTo = -1);

// Adds the part of `s` past `period` frames back onto its start, repeatedly, and cuts it
// to `period`: the steady state of a pattern that repeats every period.
void foldInto(Signal& s, std::size_t period);

}  // namespace soundgen
