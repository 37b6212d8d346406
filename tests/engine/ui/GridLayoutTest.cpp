#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/UiLayout.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

// A list 660 wide with cells of 200 × 150 and gaps of 20 × 10: three to a row, the
// rows centred, 10 spare units on either side.
class GridLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.write("scenes/main.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "List", "components": [{"type": "UiRect", "anchor": [0.5, 0.5], "size": [660, 400]},
                                        {"type": "GridLayout", "cellSize": [200, 150], "spacing": [20, 10]}],
         "children": [
          {"name": "A", "components": [{"type": "UiRect", "size": [200, 150]}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "Hidden", "active": false, "components": [{"type": "UiRect", "size": [200, 150]}]},
          {"name": "B", "components": [{"type": "UiRect", "size": [200, 150]}]},
          {"name": "C", "components": [{"type": "UiRect", "size": [200, 150]}]},
          {"name": "D", "components": [{"type": "UiRect", "size": [180, 100]}, {"type": "Image"}, {"type": "Button"}]}
        ]}]}]})");
    tw.load("main");
    layout.build(tw.world(), {720, 1280});
  }
  UiBox box(const char* name) {
    const UiElement* el = layout.find(*tw->find(std::string("Canvas/List/") + name));
    EXPECT_NE(el, nullptr) << name;
    return el ? el->box : UiBox{};
  }
  TestWorld tw;
  UiLayout layout;
};

TEST_F(GridLayoutTest, ActiveChildrenFillRowsFromTheTopLeft) {
  // The list spans x 30..690 and y 440..840.
  const UiBox a = box("A"), b = box("B"), c = box("C"), d = box("D");
  EXPECT_FLOAT_EQ(a.x0, 40);
  EXPECT_FLOAT_EQ(a.y1, 840);
  EXPECT_FLOAT_EQ(b.x0, 260) << "the inactive child takes no cell";
  EXPECT_FLOAT_EQ(c.x0, 480);
  EXPECT_FLOAT_EQ(c.y1, 840);
  // The fourth starts the second row; its own rect centres it in its cell.
  EXPECT_FLOAT_EQ((d.x0 + d.x1) / 2, 140);
  EXPECT_FLOAT_EQ((d.y0 + d.y1) / 2, 840 - 150 - 10 - 75);
  EXPECT_FLOAT_EQ(d.width(), 180);
}

TEST_F(GridLayoutTest, ClicksFindTheButtonWhereItIsDrawn) {
  EXPECT_EQ(layout.buttonAt({140, 600}), tw->find("Canvas/List/D")->get<Button>());
  EXPECT_EQ(layout.buttonAt({140, 780}), tw->find("Canvas/List/A")->get<Button>());
}

TEST_F(GridLayoutTest, AFixedColumnCountWinsOverTheWidth) {
  tw->find("Canvas/List")->get<GridLayout>()->columns = 2;
  layout.build(tw.world(), {720, 1280});
  EXPECT_FLOAT_EQ(box("A").x0, 150);  // two cells and a gap, 420 wide, centred in 30..690
  EXPECT_FLOAT_EQ(box("C").x0, 150);
  EXPECT_FLOAT_EQ(box("C").y1, 840 - 160);
}

}  // namespace
