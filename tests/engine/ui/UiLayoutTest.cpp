/*
 * Lays out small canvas scenes for several window sizes and checks the boxes that come out and the
 * button a click finds. The reference size is 720 × 1280, where one design unit is one pixel, and
 * y grows upwards. The fixture only writes and loads its scene; the tests call build themselves,
 * and again after each change to the window or the scene, before they read boxes or ask buttonAt.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiLayout.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

class UiLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Caption shares its centre with Play, is larger (600 × 300 against 300 × 100) and comes later
    // in the canvas, so it lies over the whole button. It carries only a label, which the click
    // test depends on.
    tw.write("scenes/main.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Coins", "components": [{"type": "UiRect", "anchor": [1, 1], "pivot": [1, 1], "offset": [-20, -20], "size": [200, 60]}]},
        {"name": "Panel", "components": [{"type": "UiRect", "stretch": true}, {"type": "Image"}, {"type": "CanvasGroup"}],
         "children": [
          {"name": "Play", "components": [{"type": "UiRect", "offset": [0, -100], "size": [300, 100]}, {"type": "Image"}, {"type": "Button"}],
           "children": [{"name": "Text", "components": [{"type": "UiRect", "stretch": true}, {"type": "Label", "text": "PLAY"}]}]}]},
        {"name": "Caption", "components": [{"type": "UiRect", "offset": [0, -100], "size": [600, 300]}, {"type": "Label", "text": "over the button"}]}
      ]}]})");
    tw.load("main");
  }
  const UiElement& at(const char* path) {
    const UiElement* el = layout.find(*tw->find(path));
    EXPECT_NE(el, nullptr) << path;
    return *el;
  }
  TestWorld tw;
  UiLayout layout;
};

TEST_F(UiLayoutTest, ThePortraitDesignScalesToFitAndAnchorsReachTheRealEdges) {
  layout.build(tw.world(), {1440, 2560});  // twice the reference
  // At scale 2 the margin of 20 becomes 40 and the width of 200 becomes 400.
  const UiBox coins = at("Canvas/Coins").box;
  EXPECT_FLOAT_EQ(coins.x1, 1440 - 40);
  EXPECT_FLOAT_EQ(coins.y1, 2560 - 40);
  EXPECT_FLOAT_EQ(coins.width(), 400);

  // The width would allow 1280 / 720 = 1.78 and the height 1280 / 1280 = 1; the smaller factor
  // wins.
  layout.build(tw.world(), {1280, 1280});  // a square window: height decides the scale
  const UiBox wide = at("Canvas/Coins").box;
  EXPECT_FLOAT_EQ(wide.x1, 1280 - 20);
  EXPECT_FLOAT_EQ(wide.width(), 200);
  // The canvas is now 1280 units wide, so the centre moves to x 640, while the button stays 100
  // units below the middle: 640 - 100 = 540.
  const UiBox play = at("Canvas/Panel/Play").box;
  EXPECT_FLOAT_EQ((play.x0 + play.x1) / 2, 640);
  EXPECT_FLOAT_EQ((play.y0 + play.y1) / 2, 540);
}

TEST_F(UiLayoutTest, ALocalScaleGrowsTheElementAndItsChildrenAboutThePivot) {
  tw->find("Canvas/Panel/Play")->transform().setLocalScale({0.5f, 0.5f, 1});
  layout.build(tw.world(), {720, 1280});
  const UiBox play = at("Canvas/Panel/Play").box;
  EXPECT_FLOAT_EQ(play.width(), 150);
  EXPECT_FLOAT_EQ((play.x0 + play.x1) / 2, 360);
  const UiBox text = at("Canvas/Panel/Play/Text").box;
  EXPECT_FLOAT_EQ(text.width(), 150);
  // The stretched text takes its width from the halved button, and its unit shrinks along with it,
  // so 0.5 at a window scale of 1.
  EXPECT_FLOAT_EQ(at("Canvas/Panel/Play/Text").unit.x, 0.5f);
}

TEST_F(UiLayoutTest, ClicksReachButtonsThroughTheirGroupsAndText) {
  layout.build(tw.world(), {720, 1280});
  Button* play = tw->find("Canvas/Panel/Play")->get<Button>();
  const Vec2 onPlay{360, 540}, offPlay{100, 1000};
  EXPECT_EQ(layout.buttonAt(onPlay), play);  // through the label on top of it
  // This point lies on the panel's image, which has no button of its own.
  EXPECT_EQ(layout.buttonAt(offPlay), nullptr);

  auto* group = tw->find("Canvas/Panel")->get<CanvasGroup>();
  // Each row after the first switches off one condition, and any one of them is enough to keep the
  // click from the button.
  const struct {
    const char* what;
    float alpha;
    bool interactable, blocks, buttonInteractable;
    bool reaches;
  } cases[] = {
      {"all on", 1, true, true, true, true},
      {"faded out", 0, true, true, true, false},
      {"group not interactable", 1, false, true, true, false},
      {"group lets rays through", 1, true, false, true, false},
      {"button not interactable", 1, true, true, false, false},
  };
  for (const auto& c : cases) {
    group->alpha = c.alpha;
    group->interactable = c.interactable;
    group->blocksRaycasts = c.blocks;
    play->interactable = c.buttonInteractable;
    layout.build(tw.world(), {720, 1280});
    EXPECT_EQ(layout.buttonAt(onPlay) == play, c.reaches) << c.what;
  }

  // Everything is switched on again, so that only the inactive object can explain the missing
  // button.
  group->alpha = 1, group->interactable = true, group->blocksRaycasts = true, play->interactable = true;
  tw->find("Canvas/Panel/Play")->setActive(false);
  layout.build(tw.world(), {720, 1280});
  EXPECT_EQ(layout.buttonAt(onPlay), nullptr);
}

TEST_F(UiLayoutTest, AnImageAboveAButtonSwallowsTheClick) {
  tw.write("scenes/cover.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Play", "components": [{"type": "UiRect", "size": [300, 100]}, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Cover", "components": [{"type": "UiRect", "stretch": true}, {"type": "Image"}]}]},
    {"name": "Top", "components": [{"type": "Canvas", "sortOrder": 5}], "children": [
      {"name": "Close", "components": [{"type": "UiRect", "anchor": [1, 1], "pivot": [1, 1], "size": [80, 80]}, {"type": "Button"}]}]}
  ]})");
  tw.load("cover");
  layout.build(tw.world(), {720, 1280});
  EXPECT_EQ(layout.buttonAt({360, 640}), nullptr);
  // Close covers x 640..720 and y 1200..1280. Its canvas has the higher sortOrder, so the
  // full-size cover in the other canvas does not block it.
  EXPECT_EQ(layout.buttonAt({700, 1260}), tw->find("Top/Close")->get<Button>());
  tw->find("Canvas/Cover")->setActive(false);
  layout.build(tw.world(), {720, 1280});
  EXPECT_EQ(layout.buttonAt({360, 640}), tw->find("Canvas/Play")->get<Button>());
}

}  // namespace
