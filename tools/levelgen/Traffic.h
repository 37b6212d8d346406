#pragma once
// Vehicles that cross the path at fixed speeds and start over at their start point
// when they reach the wall at the far end, so each one runs a fixed cycle. Working
// the cycles out lets the generator prove before writing a level that every crossing
// falls wholly clear often enough for a careful player.
#include <vector>

namespace levelgen {

// One lane or track, measured along the direction its vehicles drive, with the
// crossing at 0: vehicles appear at -start and reach the wall `cycle` later.
struct Stream {
  double start = 0;
  double cycle = 0;
  double speed = 0;
  double back = 0, front = 0;  // the vehicle's collider along its heading, from its root
  std::vector<double> phases;  // each vehicle's distance travelled since its start point

  [[nodiscard]] double position(std::size_t vehicle, double t) const;
  // Whether a vehicle overlaps the strip |x| < halfStrip around the crossing at time t.
  [[nodiscard]] bool blocked(double t, double halfStrip) const;
};

struct Clearance {
  double longestWait = 0;  // seconds, over every moment a player could arrive
  double clearShare = 0;   // share of time that the crossing is wholly clear
};

// Looks at the first `horizon` seconds in steps of `dt`.
Clearance clearance(const std::vector<Stream>& streams, double window, double halfStrip, double horizon = 90,
                    double dt = 0.01);

// Vehicles that come in waves: `perWave` of them `spacing` apart, one wave every
// `period` seconds (the stream's cycle must take a whole number of periods), the first
// of the first wave reaching the strip |x| < halfStrip at `firstAt` seconds.
std::vector<double> wavePhases(const Stream& stream, int perWave, double spacing, double period, double firstAt,
                               double halfStrip);

}  // namespace levelgen
