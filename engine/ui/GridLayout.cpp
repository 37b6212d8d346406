/*
 * Computes grid cell boxes from a slot number, in screen pixels, fitting the column count to the
 * width when none is set.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiLayout.h"

namespace hd {

int GridLayout::columnsIn(float parentWidth, float unitX) const {
  if (columns > 0) return columns;
  const float step = (cellSize.x + spacing.x) * unitX;
  if (step <= 0) return 1;
  // n cells need only n - 1 gaps, hence the extra gap: width 700, cells 200, gap 16 give 716 /
  // 216, so 3 columns.
  return std::max(1, static_cast<int>(std::floor((parentWidth + spacing.x * unitX) / step)));
}

UiBox GridLayout::cell(int slot, const UiBox& parent, Vec2 unit) const {
  const int cols = columnsIn(parent.width(), unit.x);
  const int row = slot / cols, col = slot % cols;
  const float w = cellSize.x * unit.x, h = cellSize.y * unit.y;
  const float gapX = spacing.x * unit.x, gapY = spacing.y * unit.y;
  const float gridWidth = static_cast<float>(cols) * w + static_cast<float>(cols - 1) * gapX;
  const float x0 = parent.x0 + (parent.width() - gridWidth) / 2 + static_cast<float>(col) * (w + gapX);
  // y points up, so later rows subtract from the parent's top edge.
  const float y1 = parent.y1 - static_cast<float>(row) * (h + gapY);
  return {x0, y1 - h, x0 + w, y1};
}

}  // namespace hd
