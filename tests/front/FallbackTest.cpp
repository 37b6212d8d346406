// Broken or missing content is logged with its file and drawn as a stand-in, never a crash.
#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "front/FrontFixture.h"

using namespace hd;
using namespace hd::test;

namespace {

class FallbackTest : public FrontTest {
 protected:
  void TearDown() override { desktop.reset(); }
};

TEST_F(FallbackTest, MissingOrBrokenSpritesFontsAndMeshesAreLoggedAndStandIn) {
  TestWorld tw;
  tw.write("sprites/Broken.png", "this is not a picture");
  tw.write("meshes/Bad.json", "{ \"positions\": [0, 0] }");
  // Unlit, so the box shows this exact red instead of a shaded one, which the colour check below
  // relies on.
  tw.write("materials.json", R"({"Red": {"color": [1, 0, 0, 1], "shader": "unlit"}})");
  tw.write("scenes/main.json", R"({"objects": [
    {"name": "Cam", "position": [0, 0, -5], "components": [{"type": "Camera", "clearColor": [0, 0, 0.5, 1]}]},
    {"name": "Block", "components": [{"type": "MeshView", "mesh": "mesh:Bad", "materials": ["material:Red"]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Missing", "components": [{"type": "UiRect", "anchor": [0.25, 0.85], "size": [200, 200]},
                                         {"type": "Image", "sprite": "sprite:Nowhere", "color": [0, 1, 0, 1]}]},
      {"name": "Broken", "components": [{"type": "UiRect", "anchor": [0.75, 0.85], "size": [200, 200]},
                                        {"type": "Image", "sprite": "sprite:Broken", "color": [1, 1, 0, 1]}]},
      {"name": "Text", "components": [{"type": "UiRect", "anchor": [0.5, 0.15], "size": [600, 160]},
                                      {"type": "Label", "text": "HOLD", "fontSize": 120, "color": [1, 1, 1, 1], "shadow": false}]}]}]})");
  tw.load("main");
  tw->settings().set("font", (tw.contentDir() / "fonts" / "Gone.ttf").string());
  open(tw);
  run(tw, 2);
  const Shot s = shot();

  // The log names each bad file.
  EXPECT_TRUE(tw.log().contains("Nowhere.png"));
  EXPECT_TRUE(tw.log().contains("Broken.png"));
  EXPECT_TRUE(tw.log().contains("Bad.json"));
  EXPECT_TRUE(tw.log().contains("Gone.ttf"));

  // The camera's clearColor: pixels in the label's box that differ from it were drawn over the
  // background.
  const Color navy{0, 0, 0.5f, 1};
  // Corners are picture pixels with rows from the top, kept well inside each shape. Anchor [0.25,
  // 0.85] centres the missing sprite at x 180, row 1280 × 0.15 = 192, so its 200 pixel square
  // covers x 80 to 280 and rows 92 to 292.
  const struct {
    const char* what;
    int x0, y0, x1, y1;
    Color colour;
  } standIns[] = {
      {"a missing sprite is a plain quad in the image's colour", 130, 150, 230, 230, {0, 1, 0, 1}},
      {"a broken sprite is a plain quad in the image's colour", 490, 150, 590, 230, {1, 1, 0, 1}},
      {"a broken mesh is a box", 340, 620, 380, 660, {1, 0, 0, 1}},
  };
  for (const auto& c : standIns) EXPECT_LT(s.shareNotOf(c.colour, c.x0, c.y0, c.x1, c.y1), 0.05) << c.what;
  // A missing font falls back to the default one: the label's letters are there.
  EXPECT_GT(s.shareNotOf(navy, 100, 1040, 620, 1140), 0.1) << "the label was not drawn";
}

}  // namespace
