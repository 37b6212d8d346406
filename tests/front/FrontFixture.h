#pragma once
// The game drawn offscreen at 720×1280 through the real front end, for tests that look
// at pictures. Without a display (or without OpenGL 3.3) the tests skip; scripts/test
// gives them a virtual X server.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/front/Desktop.h"
#include "support/TestWorld.h"

namespace hd::test {

struct Shot {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  [[nodiscard]] const std::uint8_t* at(int x, int y) const {
    return &rgba[static_cast<std::size_t>((y * width + x) * 4)];
  }
  // How many pixels of the rows [y0, y1) are within `tolerance` of `c` on every channel.
  [[nodiscard]] double shareOf(Color c, int y0, int y1, int tolerance = 3) const;
  // The number of different colours (a blank picture has one).
  [[nodiscard]] std::size_t colours() const;
  // The share of the box's pixels that differ from `c` by more than `tolerance`.
  [[nodiscard]] double shareNotOf(Color c, int x0, int y0, int x1, int y1, int tolerance = 12) const;
};

class FrontTest : public ::testing::Test {
 protected:
  // Opens the offscreen desktop on `tw`'s world; skips the test when it can't.
  void open(TestWorld& tw, front::DesktopConfig config = {});
  // Opens a real window on the display (the virtual X server's under scripts/test),
  // as a player gets it; skips the test when there is none. Other tests' windows share
  // that display and take the focus as they open, so only a test about focus has the
  // window pause when it loses it.
  // Skips the test when no window can be opened; call it through OPEN_WINDOW_OR_SKIP so
  // the test body returns too instead of reaching for a window that is not there.
  void openWindow(TestWorld& tw, bool pauseOnFocusLoss = false);
  // One frame as the window run makes it: the window's input, the world's step of
  // 1/60 s, then sound and the picture; false once the window was closed.
  bool step();
  // Steps `frames` frames of the world at its fixed delta, drawing only the last.
  void run(TestWorld& tw, int frames);
  Shot shot();

  std::unique_ptr<front::Desktop> desktop;
  World* world_ = nullptr;
};

}  // namespace hd::test

#define OPEN_WINDOW_OR_SKIP(...) \
  do {                           \
    openWindow(__VA_ARGS__);     \
    if (!desktop) return;        \
  } while (0)
