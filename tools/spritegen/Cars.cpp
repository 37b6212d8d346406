// Side views of the eight cars for the garage's buttons, in the colours of their 3D
// models (content/templates/cars/CarModel0..7), facing right.
#include "Sprites.h"

namespace spritegen {

namespace {

const Rgba kGlass = hex(0x9fdcff);
const Rgba kTyre = hex(0x24262b);
const Rgba kHub = hex(0xc9ced6);

// Has to be painted before the car. Its lower edge at y = 144 is the ground: the wheels below all
// end at 143 or 144, so a new radius needs a matching centre height.
void shadow(Picture& p) { p.fill(box(22, 130, 234, 144, 7), hex(0x000000, 0.22f), 4); }

// The largest disc goes first, since each later one covers the middle of the one before. With r =
// 21 the hub's radius is about 10.9 and the innermost disc's 4.2.
void wheel(Picture& p, float x, float y, float r) {
  p.fill(circle(x, y, r), kTyre);
  p.fill(circle(x, y, r * 0.52f), kHub);
  p.fill(circle(x, y, r * 0.2f), hex(0x7a808a));
}

// Body outline, windows and the lights every car shares.
void body(Picture& p, const std::vector<P>& outline, Rgba colour, float top, float bottom) {
  // The darker copy sits 2 units lower than the bright one painted over it, which leaves a shaded
  // rim along the bottom. The gradient runs from top to bottom, so these should match the
  // outline's own highest and lowest y.
  p.fill(polygon(outline, 8), shade(colour, 0.7f));
  p.fill(moved(polygon(outline, 6), 0, -2), vertical(shade(colour, 1.15f), colour, top, bottom));
}

// frontX is the right edge of the headlamp and backX the left edge of the tail lamp, so both are
// measured from the car's ends: 230 and 30 give boxes from 220 to 230 and from 30 to 38.
void lights(Picture& p, float frontX, float backX, float y) {
  p.fill(box(frontX - 10, y, frontX, y + 8, 3), hex(0xfff3b0));
  p.fill(box(backX, y, backX + 8, y + 8, 3), hex(0xff4d4d));
}

}  // namespace

// Paint order matters in each recipe: the shadow comes first and the wheels last, so the tyres
// cover the body's lower edge. The outlines start at the rear bottom corner, run over the roof to
// the front and close along the underside.
std::vector<Recipe> carRecipes() {
  std::vector<Recipe> r;
  r.push_back(
      {"Car0",
       256,
       160,
       {},
       [](Picture& p) {
         shadow(p);
         const Rgba red = hex(0xe8453c);
         body(p, {{30, 120}, {28, 92}, {56, 84}, {92, 52}, {168, 50}, {200, 82}, {228, 90}, {232, 120}}, red, 50, 120);
         // The gap between the two panes, from x = 128 to 136, keeps the body colour and reads as
         // the pillar between the doors.
         p.fill(polygon({{100, 60}, {128, 58}, {128, 84}, {80, 84}}, 3), kGlass);
         p.fill(polygon({{136, 58}, {164, 58}, {190, 84}, {136, 84}}, 3), kGlass);
         lights(p, 230, 30, 94);
         wheel(p, 72, 122, 21);
         wheel(p, 190, 122, 21);
       },
       "Hatchback"});
  r.push_back({"Car1",
               256,
               160,
               {},
               [](Picture& p) {
                 shadow(p);
                 const Rgba yellow = hex(0xffc928);
                 body(p, {{24, 120}, {22, 90}, {60, 84}, {88, 56}, {176, 56}, {204, 84}, {234, 90}, {236, 120}}, yellow,
                      56, 120);
                 // The sign ends at y = 54, where the bright coat of the roof begins: 56 in the
                 // outline, lifted by 2.
                 p.fill(box(108, 40, 156, 54, 4), hex(0x2b2b2b));
                 p.fill(box(112, 43, 152, 51, 2), hex(0xfff3b0));
                 p.fill(polygon({{96, 64}, {128, 64}, {128, 86}, {76, 86}}, 3), kGlass);
                 p.fill(polygon({{136, 64}, {170, 64}, {192, 86}, {136, 86}}, 3), kGlass);
                 // Squares 9 wide every 18 units, the odd ones 7 lower, form a two-row check: the
                 // first covers x 60 to 69 and y 96 to 103, the second x 78 to 87 and y 103 to
                 // 110.
                 for (int i = 0; i < 8; ++i)
                   p.fill(box(60 + static_cast<float>(i) * 18, 96 + static_cast<float>(i % 2) * 7,
                              69 + static_cast<float>(i) * 18, 103 + static_cast<float>(i % 2) * 7),
                          hex(0x2b2b2b));
                 lights(p, 234, 24, 92);
                 wheel(p, 68, 122, 21);
                 wheel(p, 192, 122, 21);
               },
               "City Taxi"});
  r.push_back({"Car2",
               256,
               160,
               {},
               [](Picture& p) {
                 shadow(p);
                 const Rgba blue = hex(0x2f7de1);
                 body(p, {{20, 120}, {20, 84}, {128, 84}, {132, 50}, {176, 50}, {200, 80}, {234, 86}, {238, 120}}, blue,
                      50, 120);
                 // Covers the edge of the load bed, which the outline holds level at y = 84 as far
                 // as the cab.
                 p.fill(box(24, 76, 126, 86, 3), shade(blue, 0.75f));
                 p.fill(polygon({{140, 58}, {172, 58}, {192, 82}, {140, 82}}, 3), kGlass);
                 lights(p, 236, 20, 92);
                 // These larger wheels are centred 2 units higher than the ones of radius 21, so
                 // they still end at y = 143.
                 wheel(p, 62, 120, 23);
                 wheel(p, 196, 120, 23);
               },
               "Pickup"});
  r.push_back({"Car3",
               256,
               160,
               {},
               [](Picture& p) {
                 shadow(p);
                 const Rgba white = hex(0xf4f6fa), navy = hex(0x1f2a44);
                 body(p, {{24, 120}, {22, 90}, {60, 84}, {90, 56}, {174, 56}, {202, 84}, {234, 90}, {236, 120}}, white,
                      56, 120);
                 p.fill(polygon({{24, 118}, {22, 100}, {236, 100}, {236, 118}}, 4), navy);
                 p.fill(box(112, 44, 130, 56, 3), hex(0xff3b3b));
                 p.fill(box(132, 44, 150, 56, 3), hex(0x3b7bff));
                 p.fill(polygon({{98, 64}, {128, 64}, {128, 86}, {78, 86}}, 3), kGlass);
                 p.fill(polygon({{136, 64}, {168, 64}, {190, 86}, {136, 86}}, 3), kGlass);
                 lights(p, 234, 24, 90);
                 wheel(p, 68, 122, 21);
                 wheel(p, 192, 122, 21);
               },
               "Police Cruiser"});
  r.push_back({"Car4",
               256,
               160,
               {},
               [](Picture& p) {
                 shadow(p);
                 const Rgba orange = hex(0xff8a1f);
                 body(p, {{22, 122}, {20, 98}, {52, 90}, {100, 66}, {160, 64}, {196, 88}, {236, 96}, {238, 122}},
                      orange, 64, 122);
                 p.fill(polygon({{106, 72}, {156, 70}, {182, 90}, {90, 90}}, 3), kGlass);
                 // Painted before the lights because the two overlap between y = 102 and 104. The
                 // alpha of 0.85 lets a little orange through.
                 p.fill(box(20, 102, 238, 108), hex(0x1e1e1e, 0.85f));
                 lights(p, 236, 20, 96);
                 wheel(p, 66, 124, 20);
                 wheel(p, 196, 124, 20);
               },
               "Sports Coupe"});
  r.push_back({"Car5",
               256,
               160,
               {},
               [](Picture& p) {
                 shadow(p);
                 const Rgba green = hex(0x22c55e);
                 // The wing and its post come before the body so that the body hides the foot of
                 // the post, which reaches down to y = 100.
                 p.fill(box(22, 80, 36, 88, 2), hex(0x1e1e1e));
                 p.fill(box(28, 86, 32, 100), hex(0x1e1e1e));
                 body(p, {{22, 124}, {22, 100}, {70, 92}, {116, 72}, {162, 72}, {214, 98}, {240, 104}, {240, 124}},
                      green, 72, 124);
                 p.fill(polygon({{120, 78}, {160, 78}, {196, 98}, {104, 98}}, 3), hex(0x23303d));
                 lights(p, 238, 22, 104);
                 wheel(p, 66, 124, 20);
                 wheel(p, 198, 124, 20);
               },
               "Supercar"});
  r.push_back({"Car6",
               256,
               160,
               {},
               [](Picture& p) {
                 shadow(p);
                 const Rgba teal = hex(0x1ab3b8), white = hex(0xf4f6fa);
                 body(p, {{20, 122}, {20, 44}, {180, 40}, {210, 62}, {236, 84}, {238, 122}}, teal, 40, 122);
                 p.fill(box(22, 38, 182, 46, 4), white);
                 p.fill(box(20, 104, 238, 114), white);
                 p.fill(box(36, 56, 168, 80, 4), kGlass);
                 p.fill(polygon({{178, 52}, {202, 66}, {222, 84}, {178, 84}}, 3), kGlass);
                 lights(p, 236, 20, 92);
                 wheel(p, 66, 122, 22);
                 wheel(p, 192, 122, 22);
               },
               "Camper Van"});
  r.push_back({"Car7",
               256,
               160,
               {},
               [](Picture& p) {
                 shadow(p);
                 const Rgba purple = hex(0x7338b8), gold = hex(0xffc740);
                 body(p, {{18, 122}, {18, 94}, {60, 88}, {96, 62}, {160, 60}, {190, 86}, {238, 92}, {240, 122}}, purple,
                      60, 122);
                 // Goes under the lights, whose boxes cover its ends between y = 98 and 102.
                 p.fill(box(20, 98, 238, 104), gold);
                 p.fill(polygon({{104, 68}, {128, 68}, {128, 88}, {86, 88}}, 3), kGlass);
                 p.fill(polygon({{136, 68}, {156, 68}, {178, 88}, {136, 88}}, 3), kGlass);
                 // Stands up from the bonnet: its top at y = 82 clears the sloping outline, which
                 // runs from about 87 to 90 here, so it has to follow the body.
                 p.fill(box(196, 82, 222, 88, 2), hex(0x1e1e1e));
                 lights(p, 238, 18, 94);
                 wheel(p, 64, 122, 21);
                 wheel(p, 196, 122, 21);
               },
               "Muscle Car"});
  return r;
}

}  // namespace spritegen
