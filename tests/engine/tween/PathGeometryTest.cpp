/*
 * Checks the bare geometry of a path, without a world or a motion: its length, the position and
 * direction at a distance along it, and the span a distance falls in. Distances are arc lengths
 * from the first point, and a closed path has one more point than it was given, which lies on the
 * first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/PathGeometry.h"

using namespace hd;

namespace {

// Spaces the points evenly in the xz plane and does not repeat the first at the end, so the caller
// has to ask for a closed path to get the whole ring.
std::vector<Vec3> circle(int points, float radius) {
  std::vector<Vec3> out;
  for (int i = 0; i < points; ++i) {
    const float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
    out.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
  }
  return out;
}

TEST(PathGeometry, LengthsFollowTheShape) {
  const std::vector<Vec3> l = {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}};
  // The legs are 3 and 4 long, 7 together. Closing the path adds the way from (3, 4, 0) back to
  // the origin, which is 5, for 12.
  EXPECT_FLOAT_EQ(PathGeometry(l, PathType::Linear, false).length(), 7);
  EXPECT_FLOAT_EQ(PathGeometry(l, PathType::Linear, true).length(), 12) << "closed: back to the start";
  EXPECT_NEAR(PathGeometry({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}}, PathType::CatmullRom, false).length(), 5,
              1e-4f)
      << "a curve through points on a line is the line";
  const float r = 10;
  EXPECT_NEAR(PathGeometry(circle(8, r), PathType::CatmullRom, true).length(), 2 * 3.14159265f * r, 0.06f * r)
      << "eight points on a circle make nearly the circle";
  EXPECT_EQ(PathGeometry({{1, 2, 3}}, PathType::CatmullRom, true).length(), 0);
}

TEST(PathGeometry, EveryPointLiesExactlyOnThePathAtItsDistance) {
  const std::vector<Vec3> points = {{0, 0, 0}, {1, 2, 0}, {1, 2, 0}, {7, -1, 3}, {8, 0, 9}};  // with a repeat
  for (PathType type : {PathType::Linear, PathType::CatmullRom})
    for (bool closed : {false, true}) {
      const PathGeometry g(points, type, closed);
      int hint = -1;
      for (int i = 0; i < g.pointCount(); ++i) {
        // The modulo is for the closed path: its point 5 wraps round to the first of the five
        // given points.
        EXPECT_EQ(g.positionAt(g.pointDistance(i)), points[static_cast<std::size_t>(i) % points.size()]) << i;
        // The hint is carried from one query to the next and must not change the answer, whatever
        // it holds from the call before.
        EXPECT_EQ(g.positionAt(g.pointDistance(i), &hint), g.point(i)) << i << " with a hint";
      }
      EXPECT_EQ(g.positionAt(-1), points.front()) << "clamped";
      EXPECT_EQ(g.positionAt(g.length() + 1), closed ? points.front() : points.back());
      EXPECT_EQ(g.pointDistance(1), g.pointDistance(2)) << "nothing between a repeated point";
      EXPECT_NEAR(g.directionAt(g.pointDistance(2)).length(), 1, 1e-4f) << "a direction even at the repeat";
    }
}

TEST(PathGeometry, PlaceNamesTheSpanAndTheShareOfIt) {
  const PathGeometry g({{0, 0, 0}, {2, 0, 0}, {2, 0, 8}}, PathType::Linear, false);
  const auto a = g.placeAt(1);
  EXPECT_EQ(a.span, 0);
  EXPECT_FLOAT_EQ(a.fraction, 0.5f);
  // The spans are 2 and 8 long, so distance 4 lies 2 into the second: 2 / 8 = 0.25.
  const auto b = g.placeAt(4);
  EXPECT_EQ(b.span, 1);
  EXPECT_FLOAT_EQ(b.fraction, 0.25f);
  // The very end still belongs to the last span, with fraction 1, and not to a span after it.
  EXPECT_EQ(g.placeAt(10).span, 1);
  EXPECT_FLOAT_EQ(g.placeAt(10).fraction, 1);
}

}  // namespace
