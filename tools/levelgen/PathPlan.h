#pragma once
// The ground plan of a level's path: straight runs and circular bends laid end to end
// from the start at the origin, heading +z. Headings are in radians, 0 along +z and
// growing toward +x, the same sense as a yaw in the engine.
#include <vector>

namespace levelgen {

struct Vec2 {
  double x = 0, z = 0;
};

struct Pose {
  Vec2 p;
  double heading = 0;
};

// A corridor across the path: a hazard's lanes, tracks or runway reach this far to either
// side of the crossing (halfLength) and are this deep along the path (halfDepth).
struct Corridor {
  Pose at;
  double halfLength = 0, halfDepth = 0;
  double s = 0;  // where it crosses the path
};

class PathPlan {
 public:
  void straight(double length);
  // Turns by `angle` (positive toward +x) on a circle of `radius`.
  void bend(double radius, double angle);

  [[nodiscard]] double length() const { return length_; }
  [[nodiscard]] Pose at(double s) const;
  [[nodiscard]] double headingAtEnd() const;
  // Whether [from, to] lies on one straight run.
  [[nodiscard]] bool straightBetween(double from, double to) const;
  // The points the player's car follows: piece ends, every `straightStep` on straight
  // runs and every `bendStep` on bends (close enough that the smooth curve through them
  // keeps to the arcs).
  [[nodiscard]] std::vector<Vec2> waypoints(double straightStep, double bendStep) const;
  // Points every `step` along the path, for distance tests.
  [[nodiscard]] std::vector<Vec2> samples(double step) const;
  [[nodiscard]] std::vector<double> bendStarts() const;  // s at which each bend begins
  [[nodiscard]] double bendLengthAt(double s) const;     // 0 unless a bend starts at s

 private:
  struct Piece {
    double s0 = 0, length = 0;
    Pose start;
    double radius = 0, sign = 0;  // sign 0: straight
  };
  [[nodiscard]] Pose poseIn(const Piece& piece, double along) const;
  [[nodiscard]] Pose endPose() const;
  std::vector<Piece> pieces_;
  double length_ = 0;
};

double distance(Vec2 a, Vec2 b);
double distanceToSegment(Vec2 q, Vec2 a, Vec2 b);
double segmentDistance(Vec2 a, Vec2 b, Vec2 c, Vec2 d);
// Lateral (+x of the pose) and forward offsets of a pose, in world space.
Vec2 offset(const Pose& pose, double lateral, double forward);

}  // namespace levelgen
