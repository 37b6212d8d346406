/*
 * Paints promotional banners pixel by pixel and saves them as PNG files. `readStyle` turns a name
 * and its optional art settings into a style; `paintBanner` builds a list of layers from that
 * style, background motif first and frame last, and blends them over a gradient for each pixel. A
 * layer's shape is a signed distance function, which gives smooth edges without a separate
 * smoothing pass. Random placement comes from a generator seeded by the style and the variant, so
 * equal input paints an equal picture. `writePng` then takes the finished pixels.
 */
#include "BannerArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace promo {

namespace {

// A point or offset in pixels, with y growing downwards.
struct Vec {
  float x, y;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
float length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Signed distances in pixels: negative inside.
float circle(Vec p, Vec c, float r) { return length(p - c) - r; }
float roundedBox(Vec p, Vec c, Vec half, float radius) {
  // q is measured from the centre of the nearest corner's arc. With half 10 x 10, radius 2 and a
  // point 13 to the right of the centre, q is (5, -8), `outside` is 5 and the result is 5 + 0 - 2
  // = 3: three pixels beyond the edge. A radius equal to the smaller half size gives fully round
  // ends.
  const Vec q{std::abs(p.x - c.x) - half.x + radius, std::abs(p.y - c.y) - half.y + radius};
  const float outside = length({std::max(q.x, 0.0f), std::max(q.y, 0.0f)});
  return outside + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// A convex polygon given counter-clockwise or clockwise; exact inside, close enough
// outside for edge smoothing.
float polygon(Vec p, const std::vector<Vec>& pts) {
  // Twice the signed area; its sign tells which way round the points run. Multiplying by that sign
  // below makes the inside negative for either order.
  float area = 0;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vec a = pts[i], b = pts[(i + 1) % pts.size()];
    area += a.x * b.y - b.x * a.y;
  }
  const float sign = area > 0 ? 1.0f : -1.0f;
  float d = -1e9f;
  for (std::size_t i = 0; i < pts.size(); ++i) {
    const Vec a = pts[i], b = pts[(i + 1) % pts.size()];
    const Vec e = b - a;
    const float len = length(e);
    // Distance to the line through this edge, in pixels thanks to the division by its length. The
    // largest one wins because a point is inside only when it lies inside every edge, which holds
    // for convex shapes alone.
    d = std::max(d, sign * ((p.x - a.x) * e.y - (p.y - a.y) * e.x) / len);
  }
  return d;
}
// Turns a shape into its outline, half of the thickness on each side of the edge. With thickness
// 4, a point 3 outside the shape gives 3 - 2 = 1, and one 1 inside gives 1 - 2 = -1, so it is on
// the line.
float ring(float d, float thickness) { return std::abs(d) - thickness * 0.5f; }

// A xorshift generator. The state must not be 0, since shifting and xoring 0 gives 0 again and
// every draw would then be the same. Draws run from 0 to just below 1 in steps of 1/100000. Each
// draw moves the state on, so adding, removing or reordering one changes every shape drawn after
// it.
struct Rng {
  std::uint32_t state;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state % 100000) / 100000.0f;
  }
};

// One layer: a shape, a colour and an opacity, painted over what is below.
struct Layer {
  // The lambdas stored here capture by value, because they are called long after the function that
  // made them has returned.
  std::function<float(Vec)> distance;
  Rgb color;
  float alpha;
};

Rgb mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb lighten(Rgb c, float t) { return mix(c, {1, 1, 1}, t); }
Rgb darken(Rgb c, float t) { return mix(c, {0, 0, 0}, t); }

// Builds the background pattern. Sizes are fractions of the shorter side, so the pattern keeps its
// scale in portrait and landscape, and the low opacities keep it behind the emblem and title.
std::vector<Layer> motifLayers(const BannerStyle& style, int w, int h, Rng& rng) {
  std::vector<Layer> layers;
  const Rgb c = lighten(style.colors[2], 0.15f);
  const float unit = static_cast<float>(std::min(w, h));
  switch (style.motif) {
    case Motif::Waves:
      for (int i = 0; i < 6; ++i) {
        const float y0 = (0.12f + 0.16f * static_cast<float>(i)) * static_cast<float>(h);
        const float amp = unit * (0.02f + 0.03f * rng.next());
        // The wave number for a wavelength between 0.35 and 0.65 of the shorter side; 6.2832 is a
        // full turn in radians.
        const float k = 6.2832f / (unit * (0.35f + 0.3f * rng.next()));
        const float phase = 6.2832f * rng.next();
        // Half the line's thickness, as the distance below counts from its middle. That distance
        // is taken straight up and down, so the line gets a little thinner where the wave is
        // steep.
        const float thick = unit * 0.018f;
        layers.push_back(
            {[=](Vec p) { return std::abs(p.y - (y0 + amp * std::sin(p.x * k + phase))) - thick; }, c, 0.30f});
      }
      break;
    case Motif::Stripes:
      for (int i = -4; i < 10; ++i) {
        // Neighbours stay more than 0.12 units apart (a step of 0.22 less a shift below 0.1), and
        // each reaches less than 0.06 to its side, so two stripes never overlap.
        const float offset = static_cast<float>(i) * unit * 0.22f + unit * 0.1f * rng.next();
        const float thick = unit * (0.03f + 0.03f * rng.next());
        // The factor 0.857 is 1 / sqrt(1 + 0.6 * 0.6). It gives the slanted direction (1, 0.6) a
        // length of one, so that the result is a true distance in pixels.
        layers.push_back({[=](Vec p) { return std::abs((p.x + p.y * 0.6f) * 0.857f - offset) - thick; }, c, 0.22f});
      }
      break;
    case Motif::Rings:
      for (int i = 0; i < 9; ++i) {
        // Braces fix the order of evaluation: x takes the first draw and y the second, whatever
        // the compiler.
        const Vec centre{rng.next() * static_cast<float>(w), rng.next() * static_cast<float>(h)};
        const float r = unit * (0.05f + 0.12f * rng.next());
        const float t = unit * (0.01f + 0.015f * rng.next());
        layers.push_back({[=](Vec p) { return ring(circle(p, centre, r), t); }, c, 0.35f});
      }
      for (int i = 0; i < 24; ++i) {
        const Vec centre{rng.next() * static_cast<float>(w), rng.next() * static_cast<float>(h)};
        const float r = unit * (0.004f + 0.008f * rng.next());
        layers.push_back({[=](Vec p) { return circle(p, centre, r); }, {1, 1, 1}, 0.7f});
      }
      break;
    case Motif::Blocks:
      for (int i = 0; i < 14; ++i) {
        const Vec centre{rng.next() * static_cast<float>(w), rng.next() * static_cast<float>(h)};
        const float s = unit * (0.03f + 0.06f * rng.next());
        // A quarter turn is enough, since a square looks the same again after 90 degrees.
        const float angle = rng.next() * 1.5708f;
        const float ca = std::cos(angle), sa = std::sin(angle);
        layers.push_back({[=](Vec p) {
                            const Vec d = p - centre;
                            // Turns the point back by the square's angle instead of turning the
                            // square, so the upright roundedBox can be used.
                            const Vec q{d.x * ca + d.y * sa, -d.x * sa + d.y * ca};
                            return roundedBox(q, {0, 0}, {s, s}, s * 0.2f);
                          },
                          c, 0.28f});
      }
      break;
  }
  return layers;
}

// The little picture inside the emblem, one per motif.
std::vector<Layer> emblemLayers(const BannerStyle& style, Vec centre, float r) {
  // All sizes below are fractions of the emblem's radius `r`, and later layers cover earlier ones.
  const Rgb ink = style.colors[3];
  const Rgb light = lighten(style.colors[3], 0.6f);
  std::vector<Layer> layers;
  switch (style.motif) {
    case Motif::Waves: {  // a sail over a hull
      const std::vector<Vec> sail{{centre.x - r * 0.05f, centre.y - r * 0.6f},
                                  {centre.x - r * 0.05f, centre.y + r * 0.15f},
                                  {centre.x + r * 0.5f, centre.y + r * 0.15f}};
      const std::vector<Vec> hull{{centre.x - r * 0.6f, centre.y + r * 0.25f},
                                  {centre.x + r * 0.6f, centre.y + r * 0.25f},
                                  {centre.x + r * 0.4f, centre.y + r * 0.5f},
                                  {centre.x - r * 0.4f, centre.y + r * 0.5f}};
      layers.push_back({[=](Vec p) { return polygon(p, sail); }, light, 1});
      layers.push_back({[=](Vec p) { return polygon(p, hull); }, ink, 1});
      break;
    }
    case Motif::Stripes: {  // a lantern
      layers.push_back({[=](Vec p) {
                          return roundedBox(p, {centre.x, centre.y - r * 0.55f}, {r * 0.18f, r * 0.06f}, 2);
                        },
                        ink, 1});
      layers.push_back({[=](Vec p) { return roundedBox(p, centre, {r * 0.32f, r * 0.45f}, r * 0.2f); }, light, 1});
      layers.push_back({[=](Vec p) { return circle(p, centre, r * 0.14f); }, ink, 1});
      break;
    }
    case Motif::Rings: {  // a planet with a ring
      layers.push_back({[=](Vec p) {
                          const Vec d = p - centre;
                          // Stretching y by 2.6 flattens the circle into an ellipse, and adding
                          // part of x tilts it. Distances in the stretched space grow faster than
                          // pixels do, which the division by 1.4 partly evens out. The disc pushed
                          // next hides the middle of the ring.
                          return ring(length({d.x, (d.y + d.x * 0.35f) * 2.6f}) - r * 0.62f, r * 0.18f) / 1.4f;
                        },
                        light, 1});
      layers.push_back({[=](Vec p) { return circle(p, centre, r * 0.34f); }, ink, 1});
      break;
    }
    case Motif::Blocks: {  // a stack of crates
      const float s = r * 0.2f;
      // Centres in units of `s`, half a crate's side. With r = 100, s is 20: the lower two stand
      // 2.1 * 20 = 42 apart and are 40 wide, which leaves a gap of 2 pixels.
      const Vec spots[] = {{-1.05f, 0.8f}, {1.05f, 0.8f}, {0, -1.25f}};
      for (Vec spot : spots) {
        const Vec c{centre.x + spot.x * s, centre.y + spot.y * s + s * 0.4f};
        layers.push_back({[=](Vec p) { return roundedBox(p, c, {s, s}, s * 0.2f); }, ink, 1});
        layers.push_back({[=](Vec p) {
                            return ring(roundedBox(p, c, {s * 0.7f, s * 0.7f}, s * 0.1f), s * 0.12f);
                          },
                          light, 1});
      }
      break;
    }
  }
  return layers;
}

// A 5x7 pixel font for titles: one string per glyph, rows from the top, '#' is ink.
const char* glyph(char c) {
  // Each string needs exactly 35 characters, because titleCells reads index row * 5 + col up to 34
  // without checking the length. In 'A', row 1 starts at index 5. A character with no case here
  // returns null.
  switch (c) {
    case 'A':
      return ".###.#...##...#######...##...##...#";
    case 'B':
      return "####.#...##...#####.#...##...#####.";
    case 'C':
      return ".###.#...##....#....#....#...#.###.";
    case 'D':
      return "####.#...##...##...##...##...#####.";
    case 'E':
      return "######....#....####.#....#....#####";
    case 'F':
      return "######....#....####.#....#....#....";
    case 'G':
      return ".###.#...##....#.####...##...#.####";
    case 'H':
      return "#...##...##...#######...##...##...#";
    case 'I':
      return ".###...#....#....#....#....#...###.";
    case 'J':
      return "..###...#....#....#....#.#..#..##..";
    case 'K':
      return "#...##..#.#.#..##...#.#..#..#.#...#";
    case 'L':
      return "#....#....#....#....#....#....#####";
    case 'M':
      return "#...###.###.#.##.#.##...##...##...#";
    case 'N':
      return "#...###..##.#.##..###...##...##...#";
    case 'O':
      return ".###.#...##...##...##...##...#.###.";
    case 'P':
      return "####.#...##...#####.#....#....#....";
    case 'Q':
      return ".###.#...##...##...##.#.##..#..##.#";
    case 'R':
      return "####.#...##...#####.#.#..#..#.#...#";
    case 'S':
      return ".#####....#.....###.....#....#####.";
    case 'T':
      return "#####..#....#....#....#....#....#..";
    case 'U':
      return "#...##...##...##...##...##...#.###.";
    case 'V':
      return "#...##...##...##...##...#.#.#...#..";
    case 'W':
      return "#...##...##...##.#.##.#.###.###...#";
    case 'X':
      return "#...##...#.#.#...#...#.#.#...##...#";
    case 'Y':
      return "#...##...#.#.#...#....#....#....#..";
    case 'Z':
      return "#####....#...#...#...#...#....#####";
    case '0':
      return ".###.#...##..###.#.###..##...#.###.";
    case '1':
      return "..#...##....#....#....#....#...###.";
    case '2':
      return ".###.#...#....#...#...#...#...#####";
    case '3':
      return "####.....#....#.###.....#....#####.";
    case '4':
      return "...#...##..#.#.#..#.#####...#....#.";
    case '5':
      return "######....####.....#....#....#####.";
    default:
      return nullptr;
  }
}

// The title as ink cells: centred on `centre`, each cell `cell` across, on one line
// that fits `maxWidth` (the cell shrinks for a long name).
std::vector<Vec> titleCells(const std::string& title, Vec centre, float cell, float maxWidth, float& used) {
  const float advance = 6;  // five columns and a gap
  // The last letter needs no gap after it: five letters take 5 * 6 - 1 = 29 cells. With a maxWidth
  // of 145 the cell is then at most 145 / 29 = 5 pixels.
  const float width = static_cast<float>(title.size()) * advance - 1;
  // Handed back to the caller, which must draw the squares at this size to match their spacing.
  // The lower bound of 1 keeps the size positive for an empty title, whose width comes out as -1.
  used = std::min(cell, maxWidth / std::max(width, 1.0f));
  std::vector<Vec> cells;
  const float x0 = centre.x - width * used / 2, y0 = centre.y - 3.5f * used;
  for (std::size_t i = 0; i < title.size(); ++i) {
    const char* g = glyph(title[i]);
    // A character without a glyph, such as a space, still takes up its six columns, because
    // positions follow from `i`.
    if (!g) continue;
    for (int row = 0; row < 7; ++row)
      for (int col = 0; col < 5; ++col)
        if (g[row * 5 + col] == '#')
          cells.push_back({x0 + (static_cast<float>(i) * advance + static_cast<float>(col) + 0.5f) * used,
                           y0 + (static_cast<float>(row) + 0.5f) * used});
  }
  return cells;
}

Rgb parseHex(const std::string& text, bool& ok) {
  // Checked in full before converting, since std::stoul would accept a sign or leading spaces and
  // would throw on text without digits.
  ok = text.size() == 7 && text[0] == '#' &&
       std::all_of(text.begin() + 1, text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
  if (!ok) return {};
  // One byte per channel, red highest: #ff8000 gives 255 / 255 = 1, 128 / 255 = about 0.5, and 0.
  const auto v = std::stoul(text.substr(1), nullptr, 16);
  return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
          static_cast<float>(v & 255) / 255.0f};
}

}  // namespace

// Seed and title always come from the name. Colours and motif are replaced only when `art` names
// them, so the values already in `out` serve as defaults. After a false return `out` may be partly
// changed.
bool readStyle(const nlohmann::json& art, const std::string& name, BannerStyle& out, std::string& error) {
  std::uint32_t hash = 2166136261u;
  // FNV-1a over the bytes of the name: the same name gives the same seed in every run, which
  // std::hash does not promise.
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  // Rng cannot leave a state of 0, so 1 stands in for it.
  out.seed = hash ? hash : 1;
  out.title.clear();
  // glyph knows capital letters only. The unsigned loop variable matters too: std::toupper must
  // not get a negative value.
  for (unsigned char c : name) out.title += static_cast<char>(std::toupper(c));
  if (art.is_null()) return true;
  if (!art.is_object()) {
    error = "\"art\" must be an object";
    return false;
  }
  if (auto it = art.find("colors"); it != art.end()) {
    if (!it->is_array() || it->size() != 4) {
      error = "\"art.colors\" must hold 4 colours";
      return false;
    }
    for (std::size_t i = 0; i < 4; ++i) {
      bool ok = false;
      out.colors[i] = (*it)[i].is_string() ? parseHex((*it)[i].get<std::string>(), ok) : Rgb{};
      if (!ok) {
        error = "\"art.colors\" entries are \"#rrggbb\"";
        return false;
      }
    }
  }
  if (auto it = art.find("motif"); it != art.end()) {
    const std::string m = it->is_string() ? it->get<std::string>() : "";
    if (m == "waves")
      out.motif = Motif::Waves;
    else if (m == "stripes")
      out.motif = Motif::Stripes;
    else if (m == "rings")
      out.motif = Motif::Rings;
    else if (m == "blocks")
      out.motif = Motif::Blocks;
    else {
      error = "\"art.motif\" is one of waves, stripes, rings, blocks";
      return false;
    }
  }
  return true;
}

std::vector<std::uint8_t> paintBanner(int width, int height, const BannerStyle& style, int variant) {
  // Each variant starts from another state, so its motif shapes are placed differently; variant 1
  // also swaps the gradient's colours below.
  Rng rng{style.seed + static_cast<std::uint32_t>(variant) * 7919u};
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const float unit = std::min(w, h);
  const bool portrait = height >= width;
  Rgb top = style.colors[0], bottom = style.colors[1];
  if (variant == 1) std::swap(top, bottom);

  // From here on the order of the pushes is the order of painting, from the bottom up. The motif
  // is also the only part that draws from `rng`.
  std::vector<Layer> layers = motifLayers(style, width, height, rng);

  // Emblem above the title in portrait, at the left in landscape.
  const Vec emblem = portrait ? Vec{w * 0.5f, h * 0.36f} : Vec{w * 0.28f, h * 0.5f};
  const float r = unit * (portrait ? 0.3f : 0.32f);
  // A shadow: the emblem's disc in faint black, moved down a little and painted before the disc
  // itself.
  layers.push_back({[=](Vec p) { return circle(p, {emblem.x, emblem.y + unit * 0.02f}, r); }, {0, 0, 0}, 0.25f});
  layers.push_back({[=](Vec p) { return circle(p, emblem, r); }, style.colors[2], 1});
  layers.push_back(
      {[=](Vec p) { return ring(circle(p, emblem, r), unit * 0.025f); }, lighten(style.colors[2], 0.5f), 1});
  for (Layer& l : emblemLayers(style, emblem, r)) layers.push_back(std::move(l));

  // The game's name, with a soft shadow under it, then the play button.
  const Vec text = portrait ? Vec{w * 0.5f, h * 0.7f} : Vec{w * 0.71f, h * 0.36f};
  float cell = 0;
  const std::vector<Vec> cells = titleCells(style.title, text, unit * 0.024f, portrait ? w * 0.84f : w * 0.5f, cell);
  // Holds its own copy of the cells, and each layer below copies it again, so the layers do not
  // depend on local variables.
  const auto ink = [cells, cell](Vec p, Vec shift) {
    // Starts far away, so a pixel with no cell within two cell sizes gets no coverage. Skipping
    // distant cells saves most of the distance work, as this runs for every pixel of the picture.
    float d = 1e9f;
    for (const Vec& c : cells)
      if (std::abs(p.x - c.x - shift.x) < cell * 2 && std::abs(p.y - c.y - shift.y) < cell * 2)
        d = std::min(d, roundedBox(p, {c.x + shift.x, c.y + shift.y}, {cell * 0.5f, cell * 0.5f}, cell * 0.15f));
    return d;
  };
  layers.push_back({[=](Vec p) { return ink(p, {cell * 0.35f, cell * 0.35f}); }, {0, 0, 0}, 0.35f});
  layers.push_back({[=](Vec p) { return ink(p, {0, 0}); }, {1, 1, 1}, 1});
  const Vec button = portrait ? Vec{w * 0.5f, h * 0.86f} : Vec{w * 0.71f, h * 0.7f};
  const Vec half{unit * 0.26f, unit * 0.075f};
  // A darker copy slightly lower shows as the button's bottom edge. The radius half.y equals half
  // its height, which rounds the ends completely.
  layers.push_back({[=](Vec p) {
                      return roundedBox(p, {button.x, button.y + unit * 0.012f}, half, half.y);
                    },
                    darken(style.colors[3], 0.4f), 1});
  layers.push_back({[=](Vec p) { return roundedBox(p, button, half, half.y); }, style.colors[3], 1});
  const float t = half.y * 0.55f;
  // A triangle pointing right, sized from the button's height so that it stays inside.
  const std::vector<Vec> play{
      {button.x - t * 0.7f, button.y - t}, {button.x - t * 0.7f, button.y + t}, {button.x + t, button.y}};
  layers.push_back({[=](Vec p) { return polygon(p, play); }, {1, 1, 1}, 1});

  // A frame just inside the edge.
  const float inset = unit * 0.03f;
  layers.push_back({[=](Vec p) {
                      return ring(
                          roundedBox(p, {w * 0.5f, h * 0.5f}, {w * 0.5f - inset, h * 0.5f - inset}, unit * 0.05f),
                          unit * 0.008f);
                    },
                    {1, 1, 1},
                    0.55f});

  // Widened to size_t before multiplying, so that a large banner cannot overflow int.
  std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4);
  for (int y = 0; y < height; ++y) {
    // The first row is exactly `top` and the last exactly `bottom`; the lower bound of 1 avoids
    // dividing by zero for a banner one pixel high.
    const Rgb row = mix(top, bottom, static_cast<float>(y) / std::max(1.0f, h - 1));
    for (int x = 0; x < width; ++x) {
      // Shapes are measured at the pixel's centre, half a pixel in from its corner.
      const Vec p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
      // A soft light from the top left keeps the gradient from looking flat.
      Rgb c = lighten(row, 0.18f * clamp01(1.0f - length(p - Vec{w * 0.2f, h * 0.15f}) / (unit * 0.9f)));
      for (const Layer& layer : layers) {
        // Fades over one pixel across the edge: full from half a pixel inside, half on the edge,
        // none from half a pixel outside. At a distance of 0.25 with an alpha of 0.3, the layer
        // adds 0.25 * 0.3 = 0.075 of its colour.
        const float coverage = clamp01(0.5f - layer.distance(p)) * layer.alpha;
        if (coverage > 0) c = mix(c, layer.color, coverage);
      }
      std::uint8_t* px = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
      // Clamped before scaling, so the rounded value fits a byte: 0.5 * 255 = 127.5 becomes 128.
      px[0] = static_cast<std::uint8_t>(std::lround(clamp01(c.r) * 255));
      px[1] = static_cast<std::uint8_t>(std::lround(clamp01(c.g) * 255));
      px[2] = static_cast<std::uint8_t>(std::lround(clamp01(c.b) * 255));
      px[3] = 255;
    }
  }
  return rgba;
}

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // The banners are opaque: dropping the alpha channel makes the files smaller and
  // quicker to decode.
  std::vector<std::uint8_t> rgb;
  rgb.reserve(rgba.size() / 4 * 3);
  // Copies three bytes of each group of four, so `rgba` must hold whole pixels, row after row
  // without padding.
  for (std::size_t i = 0; i < rgba.size(); i += 4) rgb.insert(rgb.end(), &rgba[i], &rgba[i] + 3);
  // This and the filter below are variables of the library, not arguments, so they also stay set
  // for later writes from this source file.
  stbi_write_png_compression_level = 9;
  // Every row filtered against the row above: a few percent larger than letting the
  // writer choose per row (which picks Paeth a lot), but about a third quicker to
  // decode, and the game decodes on its main thread.
  stbi_write_force_png_filter = 2;
  // The last argument is the length of a row in bytes. The library returns 0 when it fails, for
  // example when the file cannot be opened, and that becomes false here.
  return stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}

}  // namespace promo
