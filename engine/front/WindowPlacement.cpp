/*
 * Carries a window rectangle between runs and makes it fit the screens present at the next start.
 * Loading and saving go through integer entries in the store under the keys below, while the
 * fitting step is plain arithmetic that touches neither the store nor the window. A loaded
 * placement is returned exactly as stored, so it needs clampToScreens() before it is used.
 */
#include "engine/front/WindowPlacement.h"

#include <algorithm>

#include "engine/store/Store.h"

namespace hd::front {

namespace {
constexpr const char* kX = "window.x";
constexpr const char* kY = "window.y";
constexpr const char* kWidth = "window.width";
constexpr const char* kHeight = "window.height";
constexpr const char* kFullscreen = "window.fullscreen";
}  // namespace

std::optional<WindowPlacement> loadPlacement(Store& store) {
  // Width and height decide whether a placement was saved at all; without both, the caller gets
  // nothing.
  if (!store.has(kWidth) || !store.has(kHeight)) return std::nullopt;
  WindowPlacement p;
  p.x = store.getInt(kX);
  p.y = store.getInt(kY);
  p.width = store.getInt(kWidth);
  p.height = store.getInt(kHeight);
  p.fullscreen = store.getInt(kFullscreen) == 1;
  return p;
}

void savePlacement(Store& store, const WindowPlacement& p) {
  // Unchanged values are not written again: each write is a committed transaction.
  const auto put = [&](const char* key, int value) {
    if (!store.has(key) || store.getInt(key) != value) store.setInt(key, value);
  };
  put(kX, p.x);
  put(kY, p.y);
  put(kWidth, p.width);
  put(kHeight, p.height);
  put(kFullscreen, p.fullscreen ? 1 : 0);
}

std::optional<WindowPlacement> clampToScreens(const WindowPlacement& saved, const std::vector<ScreenRect>& screens,
                                              int minWidth, int minHeight) {
  if (screens.empty()) return std::nullopt;
  const long cx = static_cast<long>(saved.x) + saved.width / 2, cy = static_cast<long>(saved.y) + saved.height / 2;
  const ScreenRect* on = &screens.front();
  for (const auto& s : screens)
    if (cx >= s.x && cx < static_cast<long>(s.x) + s.width && cy >= s.y && cy < static_cast<long>(s.y) + s.height) {
      on = &s;
      break;
    }
  WindowPlacement out = saved;
  // The lower bound is itself capped by the screen, since std::clamp needs its low bound not to
  // exceed the high one: a minimum of 800 on a 600-wide screen becomes 600 to 600.
  out.width = std::clamp(saved.width, std::min(minWidth, on->width), std::max(on->width, 1));
  out.height = std::clamp(saved.height, std::min(minHeight, on->height), std::max(on->height, 1));
  // Uses the width already reduced above. A 720×1280 window saved at (2000, 100), with only a
  // 1920×1040 screen at the origin left, becomes 720×1040 at (1200, 0).
  out.x = std::clamp(saved.x, on->x, on->x + on->width - out.width);
  out.y = std::clamp(saved.y, on->y, on->y + on->height - out.height);
  return out;
}

}  // namespace hd::front
