/*
 * Computes where each vehicle stands at a given time, and samples a group of streams over time to
 * measure how well they leave a crossing clear. `clearance` asks the streams' `blocked` at each
 * step and `blocked` asks `position`, so the phases must be filled in first: a stream without
 * phases never blocks. `wavePhases` works out such phases for traffic that comes in waves. Nothing
 * here keeps state between calls.
 */
#include "Traffic.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

double Stream::position(std::size_t vehicle, double t) const {
  const double travelled = std::fmod(phases[vehicle] + speed * t, cycle);
  return -start + travelled;
}

bool Stream::blocked(double t, double halfStrip) const {
  for (std::size_t i = 0; i < phases.size(); ++i) {
    const double x = position(i, t);
    if (x + front > -halfStrip && x + back < halfStrip) return true;
  }
  return false;
}

Clearance clearance(const std::vector<Stream>& streams, double window, double halfStrip, double horizon, double dt) {
  struct Interval {
    double from, to;
  };
  std::vector<Interval> usable;  // clear intervals at least `window` long
  const int steps = static_cast<int>(horizon / dt);
  int clearSteps = 0;
  double openedAt = -1;
  // Ends the open interval, if there is one, and drops it when it is shorter than `window`.
  // Setting `openedAt` back to -1 makes further calls on blocked steps do nothing.
  auto close = [&](double t) {
    if (openedAt >= 0 && t - openedAt >= window) usable.push_back({openedAt, t});
    openedAt = -1;
  };
  for (int i = 0; i <= steps; ++i) {
    const double t = i * dt;
    bool clear = true;
    for (const Stream& s : streams)
      if (s.blocked(t, halfStrip)) {
        clear = false;
        break;
      }
    if (clear) {
      ++clearSteps;
      if (openedAt < 0) openedAt = t;
    } else {
      close(t);
    }
  }
  close(horizon);

  Clearance c;
  c.clearShare = static_cast<double>(clearSteps) / (steps + 1);
  if (usable.empty()) {
    c.longestWait = horizon;
    return c;
  }
  // The worst arrival is just too late to use one window: the wait runs to the next.
  c.longestWait = usable.front().from;
  for (std::size_t i = 1; i < usable.size(); ++i)
    c.longestWait = std::max(c.longestWait, usable[i].from - (usable[i - 1].to - window));
  c.longestWait = std::max(c.longestWait, horizon - (usable.back().to - window) - window);
  return c;
}

std::vector<double> wavePhases(const Stream& stream, int perWave, double spacing, double period, double firstAt,
                               double halfStrip) {
  std::vector<double> phases;
  const int waves = std::max(1, static_cast<int>(std::lround(stream.cycle / (stream.speed * period))));
  // Travelled from the start point when a front reaches the strip.
  const double reach = stream.start - halfStrip - stream.front;
  for (int w = 0; w < waves; ++w)
    for (int k = 0; k < perWave; ++k) {
      const double ph = reach - stream.speed * (firstAt + w * period) - k * spacing;
      // Wraps into the range from 0 to `cycle`. floor also lifts negative values, where fmod would
      // keep the sign: -5 with a cycle of 60 becomes -5 + 60 = 55.
      phases.push_back(ph - stream.cycle * std::floor(ph / stream.cycle));
    }
  return phases;
}

}  // namespace levelgen
