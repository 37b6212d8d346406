/*
 * Generates tones and shapes sample buffers in place. Filter memory lives in each Biquad, so
 * samples must pass through it in order. The two finishing routines share a 20 Hz high-pass and
 * peak scaling, but a one-shot is filtered once and faded, while a loop is filtered circularly and
 * rotated. Scaling follows the filter and the fades because both change the level.
 */
#include "Dsp.h"

#include <algorithm>

namespace soundgen {

// Dividing by a0 lets process() leave that term out. The filter memory is untouched, so a filter
// can be retuned in mid-signal.
void Biquad::set(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::lowpass(double hz, double q) {
  const double w = kTwoPi * hz / kSampleRate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  set((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::highpass(double hz, double q) {
  const double w = kTwoPi * hz / kSampleRate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  set((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::bandpass(double hz, double q) {
  const double w = kTwoPi * hz / kSampleRate;
  const double alpha = std::sin(w) / (2 * q);
  const double c = std::cos(w);
  set(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// The first pass discards its results and leaves the buffer alone. It only brings the state kept
// by step up to date, so the second pass starts as if the end had just played.
void processCircular(Signal& s, const std::function<double(std::size_t, double)>& step) {
  for (std::size_t i = 0; i < s.size(); ++i) step(i, s[i]);
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = step(i, s[i]);
}

double riseCos(double t, double length) {
  if (t <= 0) return 0;
  if (t >= length) return 1;
  return 0.5 - 0.5 * std::cos(std::numbers::pi * t / length);
}

double attackDecay(double t, double attack, double decayTau) {
  if (t <= 0) return 0;
  return riseCos(t, attack) * std::exp(-std::max(0.0, t - attack) / decayTau);
}

double bandLimit(double hz) {
  if (hz < 14000) return 1;
  if (hz > 18000) return 0;
  return 0.5 + 0.5 * std::cos(std::numbers::pi * (hz - 14000) / 4000);
}

void addHarmonics(Signal& out, double start, double length, const std::function<double(double)>& pitch,
                  const std::function<double(int, double)>& weight, const std::function<double(double)>& envelope,
                  double phase) {
  const std::size_t first = framesFor(start);
  const std::size_t last = std::min(out.size(), framesFor(start + length));
  for (std::size_t i = first; i < last; ++i) {
    const double t = timeOf(i - first);
    const double env = envelope(t);
    const double f = pitch(t);
    double sum = 0;
    if (env != 0) {
      // Ends only once k * f reaches 18000, so the pitch must be above zero while the envelope
      // sounds. At 440 Hz the last harmonic is k = 40, at 17600 Hz.
      for (int k = 1; k * f < 18000; ++k) {
        const double w = weight(k, k * f) * bandLimit(k * f);
        if (w != 0) sum += w * std::sin(k * phase);
      }
    }
    out[i] += env * sum;
    // The phase runs on even where the envelope is silent so a glide stays continuous.
    phase = std::fmod(phase + kTwoPi * f / kSampleRate, kTwoPi);
  }
}

namespace {

void scalePeak(Signal& s, double peak) {
  double maxAbs = 0;
  for (double x : s) maxAbs = std::max(maxAbs, std::abs(x));
  if (maxAbs == 0) return;
  const double g = peak / maxAbs;
  for (double& x : s) x *= g;
}

}  // namespace

void finishOneShot(Signal& s, double fadeInSeconds, double fadeOutSeconds, double peak) {
  // A gentle 20 Hz high-pass: inaudible, but it keeps a thump from leaving the speaker
  // cone offset when the clip ends.
  Biquad dc;
  dc.highpass(20, 0.707);
  for (double& x : s) x = dc.process(x);

  // The minimum of one frame makes the first and last samples zero even for a fade of no length.
  // With in = 4 the opening gains are 0, 0.146, 0.5 and 0.854.
  const std::size_t in = std::max<std::size_t>(1, framesFor(fadeInSeconds));
  const std::size_t out = std::max<std::size_t>(1, framesFor(fadeOutSeconds));
  for (std::size_t i = 0; i < s.size(); ++i) {
    double g = 1;
    if (i < in) g *= riseCos(static_cast<double>(i), static_cast<double>(in));
    const std::size_t fromEnd = s.size() - 1 - i;
    if (fromEnd < out) g *= riseCos(static_cast<double>(fromEnd), static_cast<double>(out));
    s[i] *= g;
  }
  scalePeak(s, peak);
}

void finishLoop(Signal& s, double peak, double searchFrom, double searchTo) {
  if (s.empty()) return;
  // Taking the mean out first spares the filter an offset that one warm-up pass over a short loop
  // might not settle.
  double mean = 0;
  for (double x : s) mean += x;
  mean /= static_cast<double>(s.size());
  for (double& x : s) x -= mean;

  Biquad dc;
  dc.highpass(20, 0.707);
  processCircular(s, [&](std::size_t, double x) { return dc.process(x); });
  scalePeak(s, peak);

  // Among the rising zero crossings in the window, the one where the signal moves least
  // makes the softest start.
  const std::size_t from = std::min(s.size() - 1, framesFor(searchFrom));
  const std::size_t to = searchTo < 0 ? s.size() : std::min(s.size(), framesFor(searchTo));
  // With no rising crossing in the window, the loop starts at from.
  std::size_t best = from;
  double bestStep = 1e9;
  for (std::size_t i = from; i < to; ++i) {
    const double prev = s[(i + s.size() - 1) % s.size()];
    if (prev < 0 && s[i] >= 0) {
      const double step = s[i] - prev;
      if (step < bestStep) {
        bestStep = step;
        best = i;
      }
    }
  }
  std::rotate(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(best), s.end());
}

// Targets lie below period and sources at or above it, so no sum is added twice. With 10 frames
// and a period of 4, frames 4 and 8 land on frame 0. A shorter signal is padded with zeros.
void foldInto(Signal& s, std::size_t period) {
  for (std::size_t i = period; i < s.size(); ++i) s[i % period] += s[i];
  s.resize(period);
}

}  // namespace soundgen
