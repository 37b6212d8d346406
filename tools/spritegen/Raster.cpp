/*
 * Builds shapes by nesting closures and turns them into pixels. Each shape function returns a
 * distance function that holds copies of its inputs, so a combined shape doesn't depend on the
 * lifetime of its parts. Picture::fill evaluates the shape at every pixel centre, turns the
 * distance into coverage and blends the paint over what is there, so the order of calls decides
 * what lies on top. Pixels stay premultiplied through fill and paste, and bytes() undoes that just
 * before the PNG is written.
 */
#include "Raster.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace spritegen {

Rgba mix(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba shade(Rgba c, float k) {
  // Up to 1, k scales the channels toward black; above 1, the excess is the share of the way to
  // white, so 1.18 goes 18 percent there. Full white is reached at k = 2. Alpha is kept.
  if (k <= 1) return {c.r * k, c.g * k, c.b * k, c.a};
  const float t = k - 1;
  return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Shape circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape box(float x0, float y0, float x1, float y1, float radius) {
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  const float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
  // Keeps the corners from overlapping: a radius larger than half the shorter side becomes that
  // half, giving round ends.
  const float r = std::min({radius, hx, hy});
  return [=](float x, float y) {
    // Offsets from an inner box shrunk by r. Outside it, hypot gives the distance that rounds the
    // corners; inside, the larger (negative) offset counts. For the button's face (half sizes 92
    // and 53, r = 40), the middle of the left edge has qx = 40 and qy = -13, so the result is 40 +
    // 0 - 40 = 0.
    const float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - r;
  };
}

Shape capsule(P a, P b, float r) {
  return [=](float x, float y) {
    const float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const float len2 = bx * bx + by * by;
    // Clamping t to the segment makes the round caps. With a equal to b, t is 0 and the shape is a
    // circle, without a division by zero.
    const float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - bx * t, py - by * t) - r;
  };
}

Shape polygon(std::vector<P> pts, float round) {
  return [pts = std::move(pts), round](float x, float y) {
    float d = std::numeric_limits<float>::max();
    bool inside = false;
    // j trails i and starts at the last point, so the outline closes itself. With no points the
    // loop doesn't run and the shape stays empty.
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const P a = pts[j], b = pts[i];
      const float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
      const float len2 = ex * ex + ey * ey;
      const float t = len2 > 0 ? std::clamp((wx * ex + wy * ey) / len2, 0.0f, 1.0f) : 0.0f;
      d = std::min(d, std::hypot(wx - ex * t, wy - ey * t));
      // Counts the edges crossed by a ray to the right; an odd number means inside, whichever way
      // the points wind. Comparing both ends with > counts a shared corner once and skips level
      // edges, so b.y - a.y is never 0 here. For the Play triangle at (64, 62), only the edge from
      // (92, 62) to (50, 86) counts.
      if (((a.y > y) != (b.y > y)) && (x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)) inside = !inside;
    }
    // Rounding pushes the outline outward by `round`, so the shape is larger than its points.
    return (inside ? -d : d) - round;
  };
}

Shape ring(Shape s, float halfWidth) {
  // The line lies on both sides of the outline, so its full thickness is twice halfWidth.
  return [=](float x, float y) { return std::fabs(s(x, y)) - halfWidth; };
}
Shape unite(Shape a, Shape b) {
  return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Shape subtract(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Shape intersect(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Shape grow(Shape s, float by) {
  return [=](float x, float y) { return s(x, y) - by; };
}
Shape moved(Shape s, float dx, float dy) {
  return [=](float x, float y) { return s(x - dx, y - dy); };
}

Paint solid(Rgba c) {
  return [=](float, float) { return c; };
}

Paint vertical(Rgba top, Rgba bottom, float y0, float y1) {
  // y0 and y1 must differ, as their difference is the divisor. Beyond them the end colours
  // continue.
  return [=](float, float y) { return mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// The zeros are given explicitly because a default Rgba is opaque black, not clear.
Picture::Picture(int width, int height)
    : w_(width), h_(height), px_(static_cast<std::size_t>(width * height), Rgba{0, 0, 0, 0}) {}

void Picture::fill(const Shape& shape, const Paint& paint, float soft) {
  const float edge = 0.5f + soft;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
      const float d = shape(fx, fy);
      if (d > edge) continue;
      // Falls from 1 at -edge to 0 at +edge, with half cover on the outline. With soft = 2, edge
      // is 2.5 and a point 1 pixel outside gets (2.5 - 1) / 5 = 0.3.
      const float cover = std::clamp((edge - d) / (2 * edge), 0.0f, 1.0f);
      const Rgba c = paint(fx, fy);
      const float a = c.a * cover;
      Rgba& dst = px_[static_cast<std::size_t>(y * w_ + x)];
      dst = {c.r * a + dst.r * (1 - a), c.g * a + dst.g * (1 - a), c.b * a + dst.b * (1 - a), a + dst.a * (1 - a)};
    }
}

void Picture::paste(const Picture& o, int x, int y) {
  for (int j = 0; j < o.h_; ++j)
    for (int i = 0; i < o.w_; ++i) {
      const int tx = x + i, ty = y + j;
      if (tx < 0 || ty < 0 || tx >= w_ || ty >= h_) continue;
      const Rgba s = o.px_[static_cast<std::size_t>(j * o.w_ + i)];
      Rgba& d = px_[static_cast<std::size_t>(ty * w_ + tx)];
      // Unlike in fill, the source is already premultiplied, so its colour isn't multiplied by
      // alpha again.
      d = {s.r + d.r * (1 - s.a), s.g + d.g * (1 - s.a), s.b + d.b * (1 - s.a), s.a + d.a * (1 - s.a)};
    }
}

std::vector<std::uint8_t> Picture::bytes() const {
  std::vector<std::uint8_t> out(px_.size() * 4);
  const auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  for (std::size_t i = 0; i < px_.size(); ++i) {
    const Rgba p = px_[i];
    // Clear pixels get 0 instead of a division by zero. A half covered white pixel is stored as
    // 0.5 in every channel and comes out as 255, 255, 255, 128.
    const float inv = p.a > 1e-6f ? 1 / p.a : 0;
    out[i * 4] = byte(p.r * inv);
    out[i * 4 + 1] = byte(p.g * inv);
    out[i * 4 + 2] = byte(p.b * inv);
    out[i * 4 + 3] = byte(p.a);
  }
  return out;
}

bool Picture::writePng(const std::string& file) const {
  const auto data = bytes();
  return stbi_write_png(file.c_str(), w_, h_, 4, data.data(), w_ * 4) != 0;
}

}  // namespace spritegen
