#pragma once
// The shape of a path through a list of points and the table that turns a distance
// along it into a place on it. A path motion moves by distance, so equal times cover
// equal lengths of the curve whatever the spacing of the points.
#include <vector>

#include "engine/math/Vec3.h"

namespace hd {

// Stored as its number in data.
enum class PathType { Linear = 0, CatmullRom = 1 };

class PathGeometry {
 public:
  // Samples per span of a curved path in the length table. Between samples the curve's
  // speed is modelled as a parabola through its values at the two ends and the middle,
  // which keeps travel even through tight bends.
  static constexpr int kCurveSegments = 10;

  PathGeometry() = default;
  // A closed path runs on from the last point back to the first. At least one point.
  PathGeometry(std::vector<Vec3> points, PathType type, bool closed);

  // Points a motion passes in order: the given ones, and the first once more at the
  // end of a closed path.
  [[nodiscard]] int pointCount() const { return static_cast<int>(points_.size()); }
  [[nodiscard]] Vec3 point(int index) const { return points_[static_cast<std::size_t>(index)]; }
  [[nodiscard]] float pointDistance(int index) const;
  [[nodiscard]] float length() const { return cum_.back(); }
  [[nodiscard]] bool closed() const { return closed_; }

  // The place at `distance` along the path, clamped to [0, length]. Exactly a point's
  // position at that point's distance. `hint` (any int kept by the caller between
  // calls) makes nearby look-ups constant time.
  [[nodiscard]] Vec3 positionAt(float distance, int* hint = nullptr) const;
  // The unit direction of travel (towards the end) at `distance`; zero on a path of no
  // length.
  [[nodiscard]] Vec3 directionAt(float distance, int* hint = nullptr) const;

  // Which span `distance` lies on (named by the point it starts at) and how far along
  // that span, 0 to 1 by length.
  struct Place {
    int span = 0;
    float fraction = 0;
  };
  [[nodiscard]] Place placeAt(float distance) const;

 private:
  // p(u) = a + u (b + u (c + u d)) for u in [0, 1] from points_[i] to points_[i + 1].
  struct Span {
    Vec3 a, b, c, d;
  };
  struct Located {
    int span;
    float u;
  };
  [[nodiscard]] Located locate(float distance, int* hint) const;
  [[nodiscard]] Vec3 evaluate(int span, float u) const;
  [[nodiscard]] Vec3 derivative(int span, float u) const;

  std::vector<Vec3> points_;
  std::vector<Span> spans_;
  std::vector<float> cum_{0.0f};  // distance at each sample, spans * segments + 1 entries
  struct Rates {
    float start, middle, end;  // |p'| along one sample segment
  };
  std::vector<Rates> rates_;
  int segments_ = 1;
  bool closed_ = false;
};

}  // namespace hd
