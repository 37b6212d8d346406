/*
 * Builds a path from straight and circular pieces and answers questions about it by distance
 * travelled. Each appended piece starts at the end pose of the one before, so position and heading
 * carry on unbroken, and the running total length_ becomes its s0. Queries pick a piece by s0 and
 * length and evaluate it in poseIn, while the free functions are plane geometry on x and z.
 */
#include "PathPlan.h"

#include <algorithm>
#include <cmath>

namespace levelgen {

double distance(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.z - b.z); }

double distanceToSegment(Vec2 q, Vec2 a, Vec2 b) {
  const double dx = b.x - a.x, dz = b.z - a.z;
  const double len2 = dx * dx + dz * dz;
  // A segment of zero length would divide by zero; t = 0 then measures to a.
  double t = len2 > 0 ? ((q.x - a.x) * dx + (q.z - a.z) * dz) / len2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  return distance(q, {a.x + t * dx, a.z + t * dz});
}

namespace {
double cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x); }
}  // namespace

double segmentDistance(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
  // Strict signs catch only a proper crossing. Touching or overlapping collinear segments fall
  // through to the end-point distances, which come out as 0 there.
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return 0;
  return std::min(
      {distanceToSegment(a, c, d), distanceToSegment(b, c, d), distanceToSegment(c, a, b), distanceToSegment(d, a, b)});
}

Vec2 offset(const Pose& pose, double lateral, double forward) {
  // The engine's yaw turns +z toward +x, so a pose's local +x is (cos h, -sin h).
  const double s = std::sin(pose.heading), c = std::cos(pose.heading);
  return {pose.p.x + lateral * c + forward * s, pose.p.z - lateral * s + forward * c};
}

Pose PathPlan::endPose() const {
  if (pieces_.empty()) return {};
  return poseIn(pieces_.back(), pieces_.back().length);
}

double PathPlan::headingAtEnd() const { return endPose().heading; }

void PathPlan::straight(double length) {
  if (length <= 0) return;
  // The piece must take the old length_ and end pose before the total grows.
  pieces_.push_back({length_, length, endPose(), 0, 0});
  length_ += length;
}

void PathPlan::bend(double radius, double angle) {
  if (angle == 0 || radius <= 0) return;
  pieces_.push_back({length_, radius * std::abs(angle), endPose(), radius, angle > 0 ? 1.0 : -1.0});
  length_ += pieces_.back().length;
}

Pose PathPlan::poseIn(const Piece& piece, double along) const {
  const Pose& s = piece.start;
  if (piece.sign == 0) return {offset(s, 0, along), s.heading};
  // Heading changes by arc length over radius. From the origin at heading 0, radius 10 and sign 1,
  // a quarter circle ends at heading pi/2 and x = 10, z = 10; sign -1 mirrors it to x = -10.
  const double h = s.heading + piece.sign * along / piece.radius;
  const double r = piece.sign * piece.radius;
  return {{s.p.x + r * (std::cos(s.heading) - std::cos(h)), s.p.z + r * (std::sin(h) - std::sin(s.heading))}, h};
}

Pose PathPlan::at(double s) const {
  if (pieces_.empty()) return {};
  s = std::clamp(s, 0.0, length_);
  for (const Piece& piece : pieces_)
    if (s <= piece.s0 + piece.length) return poseIn(piece, s - piece.s0);
  return endPose();
}

bool PathPlan::straightBetween(double from, double to) const {
  // The tolerance absorbs rounding at joints. A range spanning two pieces gives false, even when
  // both are straight.
  for (const Piece& piece : pieces_)
    if (from >= piece.s0 - 1e-9 && to <= piece.s0 + piece.length + 1e-9) return piece.sign == 0;
  return false;
}

std::vector<Vec2> PathPlan::waypoints(double straightStep, double bendStep) const {
  std::vector<Vec2> out{{0, 0}};
  for (const Piece& piece : pieces_) {
    const double step = piece.sign == 0 ? straightStep : bendStep;
    // Rounding up spaces points evenly at no more than the step: length 25 with step 10 gives 3
    // points, 8.33 apart. Subtracting 1e-9 stops rounding noise from adding a point to an exact
    // multiple.
    const int n = std::max(1, static_cast<int>(std::ceil(piece.length / step - 1e-9)));
    for (int i = 1; i <= n; ++i) out.push_back(poseIn(piece, piece.length * i / n).p);
  }
  return out;
}

std::vector<Vec2> PathPlan::samples(double step) const {
  std::vector<Vec2> out;
  const int n = std::max(1, static_cast<int>(std::ceil(length_ / step)));
  for (int i = 0; i <= n; ++i) out.push_back(at(length_ * i / n).p);
  return out;
}

std::vector<double> PathPlan::bendStarts() const {
  std::vector<double> out;
  for (const Piece& piece : pieces_)
    if (piece.sign != 0) out.push_back(piece.s0);
  return out;
}

double PathPlan::bendLengthAt(double s) const {
  for (const Piece& piece : pieces_)
    if (piece.sign != 0 && std::abs(piece.s0 - s) < 1e-9) return piece.length;
  return 0;
}

}  // namespace levelgen
