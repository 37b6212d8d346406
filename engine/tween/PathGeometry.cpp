#include "engine/tween/PathGeometry.h"

#include <algorithm>
#include <cmath>

namespace hd {

namespace {
constexpr float kSamePoint = 1e-6f;
}

PathGeometry::PathGeometry(std::vector<Vec3> points, PathType type, bool closed)
    : points_(std::move(points)), segments_(type == PathType::CatmullRom ? kCurveSegments : 1) {
  if (points_.empty()) points_.push_back({});
  const int n = static_cast<int>(points_.size());
  closed_ = closed && n >= 2;
  if (closed_) points_.push_back(points_.front());
  const int spanCount = static_cast<int>(points_.size()) - 1;

  // Control points beyond an open end are mirrored, so the path leaves its first point
  // heading straight for the second.
  auto control = [&](int i) -> Vec3 {
    if (closed_) return points_[static_cast<std::size_t>(((i % n) + n) % n)];
    if (i < 0) return points_[0] * 2.0f - points_[1];
    if (i >= n) return points_[static_cast<std::size_t>(n - 1)] * 2.0f - points_[static_cast<std::size_t>(n - 2)];
    return points_[static_cast<std::size_t>(i)];
  };

  spans_.reserve(static_cast<std::size_t>(spanCount));
  for (int s = 0; s < spanCount; ++s) {
    const Vec3 p1 = points_[static_cast<std::size_t>(s)], p2 = points_[static_cast<std::size_t>(s + 1)];
    // A span between two equal points stays put: a curve there would loop.
    if (type == PathType::Linear || distance(p1, p2) < kSamePoint) {
      spans_.push_back({p1, p2 - p1, {}, {}});
      continue;
    }
    const Vec3 p0 = control(s - 1), p3 = control(s + 2);
    spans_.push_back({p1, (p2 - p0) * 0.5f, (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * 0.5f,
                      (-p0 + p1 * 3.0f - p2 * 3.0f + p3) * 0.5f});
  }

  const std::size_t samples = static_cast<std::size_t>(spanCount * segments_);
  cum_.assign(samples + 1, 0.0f);
  rates_.resize(samples);
  double total = 0;
  const float h = 1.0f / static_cast<float>(segments_);
  for (int s = 0; s < spanCount; ++s) {
    for (int j = 0; j < segments_; ++j) {
      const float u0 = static_cast<float>(j) * h, u1 = static_cast<float>(j + 1) * h;
      const float w0 = derivative(s, u0).length(), w1 = derivative(s, u1).length();
      const float wm = derivative(s, (u0 + u1) * 0.5f).length();
      const std::size_t k = static_cast<std::size_t>(s * segments_ + j);
      rates_[k] = {w0, wm, w1};
      total += static_cast<double>(h) / 6.0 * (w0 + 4.0 * wm + w1);  // Simpson
      cum_[k + 1] = static_cast<float>(total);
    }
  }
}

float PathGeometry::pointDistance(int index) const {
  return cum_[static_cast<std::size_t>(std::clamp(index, 0, pointCount() - 1) * segments_)];
}

PathGeometry::Located PathGeometry::locate(float dist, int* hint) const {
  const int samples = static_cast<int>(cum_.size()) - 1;
  if (samples == 0) return {0, 0};
  if (!(dist > 0)) return {0, 0};
  if (dist >= cum_.back()) return {static_cast<int>(spans_.size()) - 1, 1};

  auto contains = [&](int k) {
    return k >= 0 && k < samples && cum_[static_cast<std::size_t>(k)] <= dist &&
           dist <= cum_[static_cast<std::size_t>(k + 1)];
  };
  int k = hint ? *hint : -1;
  if (!contains(k)) {
    if (contains(k + 1))
      ++k;
    else if (contains(k - 1))
      --k;
    else {
      auto it = std::upper_bound(cum_.begin(), cum_.end(), dist);
      k = std::clamp(static_cast<int>(it - cum_.begin()) - 1, 0, samples - 1);
    }
  }
  if (hint) *hint = k;

  const std::size_t i = static_cast<std::size_t>(k);
  const float len = cum_[i + 1] - cum_[i];
  float tau = 0;
  if (len > 0) {
    // With the speed w(t) = w0 + b t + c t^2 through the three rates, the distance
    // covered is s(t) = w0 t + b t^2 / 2 + c t^3 / 3, and s(1) is exactly the Simpson
    // length of the table. Solve s(t) = phi s(1): start from the straight share, then
    // a few Newton steps.
    const float phi = (dist - cum_[i]) / len;
    const Rates& w = rates_[i];
    const float b = 4 * w.middle - 3 * w.start - w.end;
    const float c = 2 * w.start + 2 * w.end - 4 * w.middle;
    const float total = w.start + b / 2 + c / 3;
    tau = phi;
    if (total > 1e-12f) {
      const float goal = phi * total;
      for (int n = 0; n < 3; ++n) {
        const float speed = w.start + (b + c * tau) * tau;
        if (speed <= 1e-12f) break;
        const float covered = (w.start + (b / 2 + c / 3 * tau) * tau) * tau;
        tau = std::clamp(tau - (covered - goal) / speed, 0.0f, 1.0f);
      }
    }
  }
  const int span = k / segments_;
  const float u = (static_cast<float>(k % segments_) + tau) / static_cast<float>(segments_);
  return {span, u};
}

Vec3 PathGeometry::evaluate(int span, float u) const {
  // The ends are returned as given so a motion lands on its points exactly.
  if (u <= 0) return points_[static_cast<std::size_t>(span)];
  if (u >= 1) return points_[static_cast<std::size_t>(span + 1)];
  const Span& s = spans_[static_cast<std::size_t>(span)];
  return s.a + (s.b + (s.c + s.d * u) * u) * u;
}

Vec3 PathGeometry::derivative(int span, float u) const {
  const Span& s = spans_[static_cast<std::size_t>(span)];
  return s.b + (s.c * 2.0f + s.d * (3.0f * u)) * u;
}

Vec3 PathGeometry::positionAt(float dist, int* hint) const {
  if (spans_.empty()) return points_.front();
  const Located at = locate(dist, hint);
  return evaluate(at.span, at.u);
}

Vec3 PathGeometry::directionAt(float dist, int* hint) const {
  if (spans_.empty() || length() <= 0) return {};
  const Located at = locate(dist, hint);
  const Vec3 d = derivative(at.span, at.u);
  if (d.lengthSquared() > 1e-12f) return d.normalized();
  // A span of no length (a repeated point) has no direction of its own: look along
  // the path a little either side.
  const float step = std::max(length() * 1e-3f, 1e-4f);
  return (positionAt(dist + step) - positionAt(dist - step)).normalized();
}

PathGeometry::Place PathGeometry::placeAt(float dist) const {
  if (spans_.empty()) return {};
  const int span = locate(dist, nullptr).span;
  const float start = pointDistance(span), end = pointDistance(span + 1);
  const float f = end > start ? (std::clamp(dist, start, end) - start) / (end - start) : 1.0f;
  return {span, f};
}

}  // namespace hd
