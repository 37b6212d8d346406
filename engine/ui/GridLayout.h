#pragma once
// Lays the active children of a UI element out in rows of equal cells, from the top
// left, the whole grid centred across the element's width (the garage's list of cars,
// whose buttons are made at run time). Each child is placed in its cell by its own
// UiRect, as it would be in a parent of the cell's size.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

struct UiBox;

class GridLayout : public Component {
 public:
  Vec2 cellSize{200, 150};
  Vec2 spacing{16, 16};
  int columns = 0;  // 0: as many as fit the width, at least one

  // The box of cell `slot` (0 is the top left, then along the row) inside `parent`,
  // with `unit` screen pixels per canvas unit.
  [[nodiscard]] UiBox cell(int slot, const UiBox& parent, Vec2 unit) const;
  [[nodiscard]] int columnsIn(float parentWidth, float unitX) const;
};

}  // namespace hd
