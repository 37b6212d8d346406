// The UI's pictures: buttons and panels that the scene tints, icon buttons, the coin.
#include <cmath>

#include "Sprites.h"

namespace spritegen {

namespace {

constexpr float kPi = 3.14159265358979f;
const Rgba kWhite = hex(0xffffff);

// A round button in its own colour with a darker lip below, the shape every icon
// button of the game shares.
void roundButton(Picture& p, Rgba colour) {
  // Only the width is read, so the picture must be square. At 128 wide, c is 64 and r is 58; the
  // 6, 4 and 3 pixel insets are absolute and don't scale with the size.
  const float c = static_cast<float>(p.width()) / 2, r = c - 6;
  p.fill(circle(c, c + 4, r), hex(0x000000, 0.18f), 2);
  p.fill(circle(c, c + 3, r), shade(colour, 0.72f));
  // Painted after the lip and covering most of it: the face ends at y = 63 + 57 = 120 and the lip
  // at 67 + 58 = 125, so 5 pixels show below. Icons on top are mostly centred near y = 62 to
  // follow the raised face, not the picture's middle.
  p.fill(circle(c, c - 1, r - 1), vertical(shade(colour, 1.18f), colour, c - r, c + r));
  p.fill(ring(circle(c, c - 1, r - 4), 1.2f), hex(0xffffff, 0.22f));
}

// hw and hh are half sizes, and polygon adds `round` outside them, so hh = 34 with round = 2
// reaches 36 from the centre. As y grows downward, a positive angle turns the box clockwise on
// screen.
Shape rotatedBox(float cx, float cy, float hw, float hh, float angle, float round) {
  const float ca = std::cos(angle), sa = std::sin(angle);
  std::vector<P> pts;
  // The corners must follow the outline in order, or the edges would cross. Only the first needs
  // std::pair spelled out; the bare braces take their type from it.
  for (auto [dx, dy] : {std::pair{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}})
    pts.push_back({cx + dx * ca - dy * sa, cy + dx * sa + dy * ca});
  return polygon(pts, round);
}

// Ten corners, 36 degrees apart, alternate between the tips (even i) and the notches (odd i).
// `round` comes on top of `outer`: the rating star's top tip is at 66 - 58 - 6 = 2.
Shape star(float cx, float cy, float outer, float inner, float round) {
  std::vector<P> pts;
  for (int i = 0; i < 10; ++i) {
    // Starting at -90 degrees puts the first tip straight up, since y grows downward.
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
  }
  return polygon(pts, round);
}

// Drawn for a 128 pixel picture, with s scaling the points from the top left corner, not from the
// middle. Its own middle is at y = 64 * s, which is why callers move it up by 2 to meet the
// button's face.
Shape speaker(float s) {
  return polygon(
      {{34 * s, 52 * s}, {50 * s, 52 * s}, {68 * s, 36 * s}, {68 * s, 92 * s}, {50 * s, 76 * s}, {34 * s, 76 * s}},
      3 * s);
}

// Every measure is a fraction of r, so the same drawing serves the large coin and the small ones.
// The dark disc behind makes the lower edge, so the coin reaches 1.08 * r below cy: with cy = 62
// and r = 56 it ends near y = 122.5. Callers must leave that room.
void coin(Picture& p, float cx, float cy, float r) {
  p.fill(circle(cx, cy + r * 0.08f, r), hex(0xb8730a));
  p.fill(circle(cx, cy, r), vertical(hex(0xffe066), hex(0xf5a623), cy - r, cy + r));
  // The band runs from 0.68 to 0.80 of r, clear of the star, whose tips end at 0.42 + 0.03 = 0.45.
  p.fill(ring(circle(cx, cy, r * 0.74f), r * 0.06f), hex(0xd98c10));
  // The darker star goes first and slightly lower, so only its lower edges show under the pale one
  // and make it look raised.
  p.fill(star(cx, cy + r * 0.03f, r * 0.42f, r * 0.19f, r * 0.03f), hex(0xe0900f));
  p.fill(star(cx, cy, r * 0.42f, r * 0.19f, r * 0.03f), hex(0xfff3b0));
  // A glint on the upper left, as light on metal.
  p.fill(intersect(ring(circle(cx, cy, r * 0.86f), r * 0.05f), box(cx - r, cy - r, cx - r * 0.1f, cy - r * 0.1f)),
         hex(0xffffff, 0.7f));
}

}  // namespace

// Fills run in order, each over the last, so shadows come first and details last. The order of the
// entries is also the order in which main lays out the sheet, prints the list and writes
// slices.json. The drawing lambdas capture nothing and the texts are literals, so recipes stay
// valid after this returns.
std::vector<Recipe> iconRecipes() {
  std::vector<Recipe> r;
  r.push_back({"AppIcon", 128, 128, {}, drawAppIcon, "The game's icon, for the window"});
  r.push_back({"Coin",
               128,
               128,
               {},
               [](Picture& p) { coin(p, 64, 62, 56); },
               "the coin, inline in texts and on the coin counter"});

  // The side borders are the 4 pixel margin plus the corner radius of 40, so stretching leaves the
  // round ends alone. Only white, greys and black are used, so the picture brings no hue of its
  // own to the scene's tint.
  r.push_back({"Button",
               192,
               128,
               {44, 44, 44, 44},
               [](Picture& p) {
                 p.fill(box(4, 10, 188, 124, 40), hex(0x000000, 0.16f), 2);
                 p.fill(box(4, 6, 188, 120, 40), hex(0xb8b8b8));
                 p.fill(box(4, 2, 188, 108, 40), vertical(kWhite, hex(0xe6e6e6), 2, 108));
                 // The highlight is 22 high, so box cuts the radius of 12 down to 11 and the ends
                 // become half circles.
                 p.fill(box(16, 8, 176, 30, 12), hex(0xffffff, 0.35f));
               },
               "a white rounded button with a lip, tinted by the scene"});

  // The borders of 72 must hold the corners of all three layers. The tightest is the face's lower
  // pair: it begins at 240 - 56 = 184, exactly 256 - 72.
  r.push_back({"Panel",
               256,
               256,
               {72, 72, 72, 72},
               [](Picture& p) {
                 p.fill(box(2, 8, 254, 254, 56), hex(0x000000, 0.14f), 3);
                 p.fill(box(2, 2, 254, 248, 56), hex(0xd9dde8));
                 p.fill(box(2, 2, 254, 240, 56), vertical(kWhite, hex(0xf3f5fa), 2, 240));
               },
               "a popup's card"});

  r.push_back({"Toast",
               128,
               96,
               {40, 40, 40, 40},
               [](Picture& p) { p.fill(box(2, 2, 126, 94, 40), kWhite); },
               "the toast's background, tinted dark"});

  // A radius of 23 is half the box's height, which gives round ends. The top and bottom borders
  // add up to the full 48 pixels, so there is no middle row and the bar is meant to stretch in
  // length only.
  r.push_back({"ProgressBack",
               128,
               48,
               {24, 24, 24, 24},
               [](Picture& p) {
                 p.fill(box(1, 1, 127, 47, 23), hex(0x1b2038, 0.6f));
                 // ring centres its line on the outline, so half of the stroke lies over the
                 // trough and half outside it.
                 p.fill(ring(box(1, 1, 127, 47, 23), 1.5f), hex(0xffffff, 0.35f));
               },
               "the trough of the progress bar"});

  // Like the trough, all height is border (16 + 16 = 32), leaving only the length to stretch. The
  // shape has no margin and touches all four sides.
  r.push_back({"ProgressFill",
               128,
               32,
               {16, 16, 16, 16},
               [](Picture& p) {
                 p.fill(box(0, 0, 128, 32, 16), vertical(kWhite, hex(0xcfcfcf), 0, 32));
                 p.fill(box(8, 4, 120, 12, 4), hex(0xffffff, 0.6f));
               },
               "the progress bar's fill, tinted by the scene"});

  // The left border is 80, not 40, because the coin spans x = 10 to 70 and would be distorted in a
  // stretched part. Moving or enlarging the coin means checking this border again.
  r.push_back({"CoinPill",
               256,
               80,
               {80, 40, 40, 40},
               [](Picture& p) {
                 p.fill(box(2, 6, 254, 78, 36), hex(0x000000, 0.35f));
                 coin(p, 40, 40, 30);
               },
               "the coin counter: a dark pill with the coin at its left"});

  r.push_back({"LevelBadge",
               96,
               96,
               {},
               [](Picture& p) {
                 p.fill(circle(48, 51, 44), hex(0x000000, 0.2f), 1.5f);
                 p.fill(circle(48, 48, 44), kWhite);
                 // The radius of 37 inside 44 leaves a white rim of 7 pixels. The gradient's ends,
                 // 11 and 85, are this disc's top and bottom (48 - 37 and 48 + 37), so they change
                 // with it.
                 p.fill(circle(48, 48, 37), vertical(hex(0xffa552), hex(0xff6a3d), 11, 85));
               },
               "a level number's disc at the ends of the progress bar"});

  r.push_back({"Settings",
               128,
               128,
               {},
               [](Picture& p) {
                 roundButton(p, hex(0x6c7cff));
                 Shape gear = circle(64, 62, 26);
                 // Each box runs through the centre and shows a tooth at both ends, so steps of 45
                 // degrees give eight teeth, not sixteen. They stand 36 - 26 = 10 pixels out of
                 // the disc.
                 for (int i = 0; i < 8; ++i)
                   gear = unite(gear, rotatedBox(64, 62, 7, 34, static_cast<float>(i) * kPi / 4, 2));
                 // The hole is cut after the teeth are joined, because the boxes cross the centre
                 // and would fill it again.
                 p.fill(subtract(gear, circle(64, 62, 11)), kWhite);
               },
               "the settings button"});

  r.push_back({"SoundOn",
               128,
               128,
               {},
               [](Picture& p) {
                 roundButton(p, hex(0x27c2a8));
                 p.fill(moved(speaker(1), -4, -2), kWhite);
                 // Cuts the full rings down to arcs on the right. The speaker ends at 68 - 4 + 3 =
                 // 67, so starting at 72 keeps a gap of 5 pixels.
                 const Shape right = box(72, 0, 128, 128);
                 p.fill(intersect(ring(circle(66, 62, 16), 4), right), kWhite);
                 p.fill(intersect(ring(circle(66, 62, 29), 4), right), kWhite);
               },
               "the sound button, sound on"});

  r.push_back({"SoundOff",
               128,
               128,
               {},
               [](Picture& p) {
                 roundButton(p, hex(0x9aa3ad));
                 // Further left than in SoundOn, to make room for the cross, which begins at 74 -
                 // 4.5 = 69.5.
                 p.fill(moved(speaker(1), -8, -2), kWhite);
                 p.fill(capsule({74, 50}, {98, 74}, 4.5f), kWhite);
                 p.fill(capsule({98, 50}, {74, 74}, 4.5f), kWhite);
               },
               "the sound button, sound off"});

  r.push_back({"Pause",
               128,
               128,
               {},
               [](Picture& p) {
                 roundButton(p, hex(0xff9f1c));
                 p.fill(box(44, 38, 58, 86, 4), kWhite);
                 p.fill(box(70, 38, 84, 86, 4), kWhite);
               },
               "the pause button"});

  r.push_back({"Play",
               128,
               128,
               {},
               [](Picture& p) {
                 roundButton(p, hex(0x4cd964));
                 // The corners average to x = (50 + 92 + 50) / 3 = 64, which balances the triangle
                 // on the button although its extent leans right.
                 p.fill(polygon({{50, 38}, {92, 62}, {50, 86}}, 4), kWhite);
               },
               "a round play button"});

  r.push_back({"Video",
               128,
               128,
               {},
               [](Picture& p) {
                 p.fill(box(6, 12, 122, 124, 30), hex(0x000000, 0.18f), 2);
                 p.fill(box(6, 8, 122, 120, 30), hex(0xc2407a));
                 p.fill(box(6, 4, 122, 112, 30), vertical(hex(0xff7eb3), hex(0xe84a8a), 4, 112));
                 p.fill(box(26, 38, 80, 78, 8), kWhite);
                 // The lens starts at 78, inside the camera's body that ends at 80, so no seam
                 // shows between them.
                 p.fill(polygon({{78, 52}, {102, 40}, {102, 76}, {78, 64}}, 3), kWhite);
                 // Painted last, as it overlaps the button's lower edge: the face ends at 112 and
                 // the coin near 115.6.
                 coin(p, 96, 94, 20);
               },
               "the watch-a-video reward button"});

  r.push_back({"Star",
               128,
               128,
               {},
               [](Picture& p) {
                 p.fill(star(64, 70, 58, 26, 6), hex(0xd98c10));
                 p.fill(star(64, 66, 58, 26, 6), vertical(hex(0xffe066), hex(0xf5a623), 8, 120));
               },
               "a rating star"});

  r.push_back({"Lock",
               128,
               128,
               {},
               [](Picture& p) {
                 // The shackle is a closed loop cut off at y = 64. The body, painted next from y =
                 // 56, hides the cut ends, so the cut must stay below the body's top.
                 p.fill(intersect(ring(box(38, 18, 90, 80, 26), 7), box(0, 0, 128, 64)), hex(0xdfe3ea));
                 p.fill(box(26, 56, 102, 116, 14), vertical(hex(0xffcf4d), hex(0xf0a020), 56, 116));
                 p.fill(circle(64, 80, 9), hex(0x8a5a00));
                 p.fill(box(60, 82, 68, 100, 3), hex(0x8a5a00));
               },
               "a locked car"});

  r.push_back({"Check",
               128,
               128,
               {},
               [](Picture& p) {
                 roundButton(p, hex(0x4cd964));
                 // Both strokes share the point (56, 82) and the radius, which makes the bend
                 // round and without a notch.
                 p.fill(unite(capsule({38, 64}, {56, 82}, 7), capsule({56, 82}, {92, 44}, 7)), kWhite);
               },
               "a round tick"});

  r.push_back({"Close",
               128,
               128,
               {},
               [](Picture& p) {
                 roundButton(p, hex(0xff5a5f));
                 p.fill(unite(capsule({44, 42}, {84, 82}, 7), capsule({84, 42}, {44, 82}, 7)), kWhite);
               },
               "a round close button"});

  r.push_back({"Home",
               128,
               128,
               {},
               [](Picture& p) {
                 roundButton(p, hex(0x5b8def));
                 p.fill(polygon({{64, 30}, {96, 60}, {88, 60}, {88, 90}, {40, 90}, {40, 60}, {32, 60}}, 3), kWhite);
                 // The door is no hole but a patch in the button's base colour; change it together
                 // with the roundButton call.
                 p.fill(box(56, 68, 72, 90, 2), hex(0x5b8def));
               },
               "a round home button"});

  r.push_back(
      {"Retry",
       128,
       128,
       {},
       [](Picture& p) {
         roundButton(p, hex(0x4cd964));
         // Removes the upper right quarter of the ring. The square reaches 44 up and 46 right,
         // beyond the ring's outer radius of 30.
         p.fill(subtract(ring(circle(64, 64, 24), 6), polygon({{64, 64}, {64, 20}, {110, 20}, {110, 64}})), kWhite);
         // The arrow head sits where the arc breaks off at the top: its middle, y = 40, is the
         // ring's centre line, 64 - 24.
         p.fill(polygon({{62, 26}, {84, 40}, {62, 54}}, 2), kWhite);
       },
       "a round retry button"});

  r.push_back({"Next",
               128,
               128,
               {},
               [](Picture& p) {
                 roundButton(p, hex(0x4cd964));
                 p.fill(polygon({{40, 40}, {66, 62}, {40, 84}}, 3), kWhite);
                 p.fill(polygon({{64, 40}, {90, 62}, {64, 84}}, 3), kWhite);
               },
               "a round next-level button"});

  r.push_back(
      {"Garage",
       128,
       128,
       {},
       [](Picture& p) {
         roundButton(p, hex(0x6c7cff));
         p.fill(
             polygon({{28, 70}, {36, 56}, {48, 54}, {56, 40}, {80, 40}, {90, 54}, {100, 58}, {100, 74}, {28, 74}}, 4),
             kWhite);
         p.fill(circle(46, 78, 9), kWhite);
         p.fill(circle(84, 78, 9), kWhite);
         // The hubs repeat the button's colour, as white wheels would otherwise melt into the
         // white body.
         p.fill(circle(46, 78, 4), hex(0x6c7cff));
         p.fill(circle(84, 78, 4), hex(0x6c7cff));
       },
       "the garage button"});

  // A radius of 31 in a half width of 32 leaves one pixel for the smooth edge.
  r.push_back({"Circle", 64, 64, {}, [](Picture& p) { p.fill(circle(32, 32, 31), kWhite); }, "a plain white disc"});
  r.push_back({"Rounded",
               64,
               64,
               {24, 24, 24, 24},
               [](Picture& p) { p.fill(box(0, 0, 64, 64, 22), kWhite); },
               "a plain white rounded box"});
  return r;
}

}  // namespace spritegen
