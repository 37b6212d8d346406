#pragma once
// The list of pictures spritegen draws. Each recipe names its file (NAME.png, which
// scene data calls "sprite:NAME"), its size and, for pictures that stretch, the
// nine-slice borders that keep their corners round (left, bottom, right, top).
#include <array>
#include <functional>
#include <vector>

#include "Raster.h"

namespace spritegen {

struct Recipe {
  const char* name;
  int width, height;
  std::array<int, 4> border;  // all zero: the picture scales as a whole
  std::function<void(Picture&)> draw;
  const char* what;
};

std::vector<Recipe> iconRecipes();
std::vector<Recipe> carRecipes();
// The game's icon, drawn to fill a square picture of any size.
void drawAppIcon(Picture& p);

}  // namespace spritegen
