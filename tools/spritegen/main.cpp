// spritegen: draws the game's pictures into a folder, with slices.json, the nine-slice
// borders of the pictures that stretch. Pure functions of the recipes: the same build
// writes the same bytes every time.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Sprites.h"

// Lays out the sheet, then draws and writes each picture, then the app icons, slices.json and the
// sheet. The first PNG that can't be written ends the run with 1, before the later outputs.
int main(int argc, char** argv) {
  std::string outDir;
  bool list = false;
  std::string sheet, appIcons;
  CLI::App cli{"Draws Holdrive's sprites as PNG files."};
  cli.add_option("folder", outDir, "Where to write the pictures (content/sprites)")->required();
  cli.add_flag("--list", list, "Print what each picture is");
  cli.add_option("--sheet", sheet, "Also write every picture on one page, to look them over");
  cli.add_option("--app-icons", appIcons, "Also write the game's icon in the desktop sizes (holdrive-SIZE.png)");
  // Returns from main by itself on bad arguments or --help, so nothing is created before this.
  CLI11_PARSE(cli, argc, argv);

  std::error_code ec;
  // With ec this doesn't throw; a folder that can't be made shows up when the first picture fails
  // to write.
  std::filesystem::create_directories(outDir, ec);
  auto recipes = spritegen::iconRecipes();
  for (auto& car : spritegen::carRecipes()) recipes.push_back(std::move(car));

  std::vector<std::pair<int, int>> at;  // where each picture sits on the sheet
  int sheetW = 1024, sheetH = 0, x = 8, y = 8, row = 0;
  for (const auto& r : recipes) {
    // Starts a new row when the picture and its 8 pixel gap don't fit. ProgressFill, for one,
    // would end at 1016 + 128 + 8 = 1152, so it goes to (8, 272), below the 256 high Panel.
    if (x + r.width + 8 > sheetW) x = 8, y += row + 8, row = 0;
    at.push_back({x, y});
    x += r.width + 8;
    row = std::max(row, r.height);
  }
  sheetH = y + row + 8;
  spritegen::Picture page(sheetW, sheetH);
  // An opaque backdrop, so that clear areas and white pictures can be seen on the sheet.
  page.fill(spritegen::box(0, 0, static_cast<float>(sheetW), static_cast<float>(sheetH)), spritegen::hex(0x6a8caf));

  // The ordered kind keeps the recipes' order in the file instead of sorting by name.
  nlohmann::ordered_json slices = nlohmann::ordered_json::object();
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    const auto& r = recipes[i];
    spritegen::Picture p(r.width, r.height);
    r.draw(p);
    // Uses the same index as the layout loop, so recipes must not be reordered between the two.
    if (!sheet.empty()) page.paste(p, at[i].first, at[i].second);
    const auto file = (std::filesystem::path(outDir) / (std::string(r.name) + ".png")).string();
    if (!p.writePng(file)) {
      std::fprintf(stderr, "spritegen: can't write %s\n", file.c_str());
      return 1;
    }
    // Pictures without borders get no entry at all.
    if (r.border[0] || r.border[1] || r.border[2] || r.border[3])
      slices[r.name] = {r.border[0], r.border[1], r.border[2], r.border[3]};
    std::printf("%-13s %3dx%-3d %s\n", r.name, r.width, r.height, list ? r.what : "");
  }
  // Each size is drawn afresh instead of scaled from a larger one, so edges are smoothed for that
  // size.
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    if (appIcons.empty()) break;
    std::filesystem::create_directories(appIcons, ec);
    spritegen::Picture icon(size, size);
    spritegen::drawAppIcon(icon);
    const auto file = (std::filesystem::path(appIcons) / ("holdrive-" + std::to_string(size) + ".png")).string();
    if (!icon.writePng(file)) {
      std::fprintf(stderr, "spritegen: can't write %s\n", file.c_str());
      return 1;
    }
  }
  std::ofstream(std::filesystem::path(outDir) / "slices.json") << slices.dump(1) << "\n";
  // Comes last, as the page is complete only after every picture has been pasted.
  if (!sheet.empty() && !page.writePng(sheet)) {
    std::fprintf(stderr, "spritegen: can't write %s\n", sheet.c_str());
    return 1;
  }
  return 0;
}
