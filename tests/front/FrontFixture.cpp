/*
 * Draws a test's world through a real desktop and measures the picture. A test opens the desktop,
 * advances frames with run or step, then takes a Shot and asserts on its colours. Both ways of
 * opening turn audio off and leave desktop null when they skip. Only openWindow sets world_, so
 * step depends on it, while run takes its world as an argument.
 */
#include "front/FrontFixture.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace hd::test {

namespace {
int channel(float v) { return static_cast<int>(std::lround(v * 255)); }
// Alpha is ignored, and the tolerance applies to each channel separately: 0.5 becomes 128, so a
// tolerance of 3 accepts 125 to 131.
bool near(const std::uint8_t* p, Color c, int tol) {
  return std::abs(p[0] - channel(c.r)) <= tol && std::abs(p[1] - channel(c.g)) <= tol &&
         std::abs(p[2] - channel(c.b)) <= tol;
}
}  // namespace

double Shot::shareOf(Color c, int y0, int y1, int tolerance) const {
  long hits = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < width; ++x, ++all)
      if (near(at(x, y), c, tolerance)) ++hits;
  return all ? static_cast<double>(hits) / static_cast<double>(all) : 0;
}

double Shot::shareNotOf(Color c, int x0, int y0, int x1, int y1, int tolerance) const {
  long misses = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all)
      if (!near(at(x, y), c, tolerance)) ++misses;
  // An empty box gives 0 instead of dividing by zero.
  return all ? static_cast<double>(misses) / static_cast<double>(all) : 0;
}

std::size_t Shot::colours() const {
  std::set<std::uint32_t> seen;
  // Alpha is left out, so pixels that differ only in it count as one colour.
  for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
    seen.insert(static_cast<std::uint32_t>(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]));
  return seen.size();
}

void FrontTest::open(TestWorld& tw, front::DesktopConfig config) {
  if (config.offscreenWidth == 0) config.offscreenWidth = 720, config.offscreenHeight = 1280;
  config.audio = false;
  std::string error;
  desktop = front::Desktop::open(tw.world(), config, error);
  if (!desktop) GTEST_SKIP() << "no desktop here: " << error;
}

void FrontTest::openWindow(TestWorld& tw, bool pauseOnFocusLoss) {
  front::DesktopConfig config;
  config.audio = false;
  config.pauseOnFocusLoss = pauseOnFocusLoss;
  std::string error;
  world_ = &tw.world();
  desktop = front::Desktop::open(tw.world(), config, error);
  if (!desktop) GTEST_SKIP() << "no window here: " << error;
}

bool FrontTest::step() {
  if (!desktop) return false;  // the window could not be opened: the test was skipped
  if (!desktop->pollInput()) return false;
  world_->step(1.0f / 60.0f);
  desktop->present();
  return true;
}

void FrontTest::run(TestWorld& tw, int frames) {
  for (int i = 1; i <= frames; ++i) {
    // Three frames give false, false, true, so drawing is left on afterwards.
    desktop->setDrawing(i == frames);
    tw.step();
  }
}

Shot FrontTest::shot() {
  Shot s;
  s.rgba = desktop->capture(s.width, s.height);
  return s;
}

}  // namespace hd::test
