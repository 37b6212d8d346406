// The game's own icon (the desktop entry's and the window's): a red car seen from
// behind on a road that runs up into the hills, a coin above. Drawn on a 256-unit
// square scaled to each size, so every size is sharp rather than resampled.
#include "Sprites.h"

namespace spritegen {

void drawAppIcon(Picture& p) {
  const float s = static_cast<float>(p.width()) / 256.0f;
  const auto at = [s](float v) { return v * s; };
  const auto shape = [&](std::vector<P> pts, float round) {
    for (auto& q : pts) q = {at(q.x), at(q.y)};
    return polygon(pts, at(round));
  };
  const Shape tile = box(at(8), at(8), at(248), at(248), at(48));
  p.fill(moved(tile, 0, at(4)), hex(0x000000, 0.25f), at(4));
  p.fill(tile, vertical(hex(0x7cc8ff), hex(0xd8f1ff), at(8), at(120)));
  p.fill(intersect(tile, box(0, at(118), at(256), at(256))), vertical(hex(0x6fcf5b), hex(0x3e9c3a), at(118), at(248)));
  // The road narrows towards the horizon.
  p.fill(intersect(tile, shape({{112, 118}, {144, 118}, {230, 256}, {26, 256}}, 0)), hex(0x50555e));
  for (float y : {128.0f, 152.0f, 184.0f})
    p.fill(shape({{127, y},
                  {129, y},
                  {130.5f + (y - 118) * 0.05f, y + 12 + (y - 118) * 0.08f},
                  {125.5f - (y - 118) * 0.05f, y + 12 + (y - 118) * 0.08f}},
                 0),
           hex(0xffffff, 0.9f));
  // The car from behind.
  p.fill(box(at(70), at(212), at(186), at(230), at(9)), hex(0x000000, 0.3f), at(4));
  p.fill(box(at(72), at(198), at(100), at(232), at(7)), hex(0x24262b));
  p.fill(box(at(156), at(198), at(184), at(232), at(7)), hex(0x24262b));
  p.fill(shape({{92, 150}, {164, 150}, {178, 178}, {78, 178}}, 10), hex(0xb8302a));
  p.fill(shape({{98, 156}, {158, 156}, {168, 176}, {88, 176}}, 6), hex(0x9fdcff));
  p.fill(box(at(66), at(172), at(190), at(218), at(14)), vertical(hex(0xff6a5c), hex(0xd8392f), at(172), at(218)));
  p.fill(box(at(74), at(184), at(98), at(194), at(4)), hex(0xff2d2d));
  p.fill(box(at(158), at(184), at(182), at(194), at(4)), hex(0xff2d2d));
  p.fill(box(at(110), at(198), at(146), at(208), at(3)), hex(0xf2f2f2));
  // A coin waiting up the road.
  p.fill(circle(at(196), at(62), at(30)), hex(0xc98a00));
  p.fill(circle(at(196), at(59), at(28)), vertical(hex(0xffe066), hex(0xffb800), at(31), at(87)));
  p.fill(ring(circle(at(196), at(59), at(19)), at(3)), hex(0xfff3b0, 0.85f));
}

}  // namespace spritegen
