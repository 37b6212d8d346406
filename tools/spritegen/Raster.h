#pragma once
// A small vector painter: shapes are signed distance functions in pixels (negative
// inside), filled with anti-aliased edges and composited one over another. Enough for
// flat game art: rounded boxes, circles, capsules, polygons, rings and gradients.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace spritegen {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

constexpr Rgba hex(std::uint32_t rgb, float a = 1) {
  return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f, static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
          static_cast<float>(rgb & 0xff) / 255.0f, a};
}
Rgba mix(Rgba a, Rgba b, float t);
Rgba shade(Rgba c, float k);  // k < 1 darker, > 1 lighter

struct P {
  float x = 0, y = 0;
};

// Distance from a point to a shape, in pixels; negative inside.
using Shape = std::function<float(float x, float y)>;
// Colour at a point (gradients); a plain colour is a Paint that ignores the point.
using Paint = std::function<Rgba(float x, float y)>;

Shape circle(float cx, float cy, float r);
Shape box(float x0, float y0, float x1, float y1, float radius = 0);
Shape capsule(P a, P b, float r);
Shape polygon(std::vector<P> points, float round = 0);
Shape ring(Shape s, float halfWidth);
Shape unite(Shape a, Shape b);
Shape subtract(Shape a, Shape b);
Shape intersect(Shape a, Shape b);
Shape grow(Shape s, float by);
Shape moved(Shape s, float dx, float dy);

Paint solid(Rgba c);
// A vertical gradient from `top` at y0 to `bottom` at y1.
Paint vertical(Rgba top, Rgba bottom, float y0, float y1);

class Picture {
 public:
  Picture(int width, int height);
  [[nodiscard]] int width() const { return w_; }
  [[nodiscard]] int height() const { return h_; }

  // Paints `paint` where `shape` is, edges anti-aliased over about one pixel; `soft`
  // widens the edge (shadows).
  void fill(const Shape& shape, const Paint& paint, float soft = 0);
  void fill(const Shape& shape, Rgba colour, float soft = 0) { fill(shape, solid(colour), soft); }
  // Composites another picture over this one with its top left at (x, y).
  void paste(const Picture& other, int x, int y);
  // Straight-alpha RGBA8, top row first.
  [[nodiscard]] std::vector<std::uint8_t> bytes() const;
  bool writePng(const std::string& file) const;

 private:
  int w_, h_;
  std::vector<Rgba> px_;  // premultiplied
};

}  // namespace spritegen
