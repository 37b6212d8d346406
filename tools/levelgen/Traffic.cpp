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

std::vector<double> spreadPhases(Rng& rng, double cycle, int count, double minGap, double jitter) {
  std::vector<double> phases;
  if (count <= 0) return phases;
  count = std::min(count, static_cast<int>(cycle / minGap));
  if (count <= 0) return phases;
  const double even = cycle / count;
  std::vector<double> gaps(static_cast<std::size_t>(count));
  double total = 0;
  for (double& g : gaps) {
    g = std::max(minGap, even * (1 + rng.range(-jitter, jitter)));
    total += g;
  }
  // Scale the gaps back to the cycle while keeping each above the minimum.
  const double spare = cycle - minGap * count;
  const double drawnSpare = total - minGap * count;
  for (double& g : gaps) g = minGap + (drawnSpare > 0 ? (g - minGap) * spare / drawnSpare : spare / count);
  double at = rng.range(0, cycle);
  for (double g : gaps) {
    phases.push_back(std::fmod(at, cycle));
    at += g;
  }
  return phases;
}

}  // namespace levelgen
