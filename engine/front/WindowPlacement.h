#pragma once
// Where the window was and how big, kept in the progress store's settings so the next
// start opens it the same way, and brought back onto the screens there are now: a
// monitor that has gone, or a smaller one, never leaves the window out of reach.
#include <optional>
#include <vector>

namespace hd {
class Store;
}

namespace hd::front {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

struct WindowPlacement {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

// The store's keys: "window.x", "window.y", "window.width", "window.height" and
// "window.fullscreen" (1 or 0).
[[nodiscard]] std::optional<WindowPlacement> loadPlacement(Store& store);
void savePlacement(Store& store, const WindowPlacement& placement);

// `saved` moved onto the screen its centre is on (the first screen when it is on none)
// and shrunk to fit that screen's usable area, no smaller than `minWidth`×`minHeight`.
// Nothing when there is no screen at all.
[[nodiscard]] std::optional<WindowPlacement> clampToScreens(const WindowPlacement& saved,
                                                            const std::vector<ScreenRect>& screens, int minWidth,
                                                            int minHeight);

}  // namespace hd::front
