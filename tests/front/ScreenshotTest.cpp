// The shipped game as a player first sees it, and a level in play, drawn for real.
#include <gtest/gtest.h>

#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "front/FrontFixture.h"
#include "game/core/GameManager.h"

using namespace hd;
using namespace hd::test;

namespace {

bool pressButtonFor(World& world, const char* op) {
  for (Button* b : world.findAll<Button>())
    for (const auto& binding : b->onClick)
      if (binding.op == op && b->interactable && b->isActiveAndEnabled()) {
        b->click();
        return true;
      }
  return false;
}

class ScreenshotTest : public FrontTest {
 protected:
  void SetUp() override {
    tw = TestWorld::withShippedContent();
    tw->load("game");
    open(*tw);
  }
  std::unique_ptr<TestWorld> tw;
};

TEST_F(ScreenshotTest, TheHomeScreenIsDrawnOverTheLevelsFogColouredSky) {
  run(*tw, 30);
  const Shot s = shot();
  ASSERT_EQ(s.width, 720);
  ASSERT_EQ(s.height, 1280);
  EXPECT_GT(s.colours(), 200u) << "a blank or flat picture";
  // The sky above the horizon is the clear colour, which is the level's fog colour.
  const Color fog = tw->world().renderSettings().fogColor();
  EXPECT_GT(s.shareOf(fog, 0, 128), 0.5) << "the top of the screen should be sky";
}

TEST_F(ScreenshotTest, ALevelInPlayShowsTheProgressBarFillingUp) {
  run(*tw, 1);
  ASSERT_TRUE(pressButtonFor(tw->world(), "btnPlay"));
  tw->world().pointer().setHeld(true);
  run(*tw, 240);  // most of a second of driving at the headless step
  Entity* fill = tw->world().find("Canvas/HudPanel/Progress/Fill");
  ASSERT_NE(fill, nullptr) << "the HUD has no progress bar";
  auto* image = fill->get<Image>();
  ASSERT_NE(image, nullptr);
  ASSERT_GT(image->fillAmount, 0.05f) << "the car did not move";
  ASSERT_LT(image->fillAmount, 0.95f);

  const Shot s = shot();
  EXPECT_GT(s.colours(), 200u);
  EXPECT_GT(s.shareOf(tw->world().renderSettings().fogColor(), 0, 200), 0.2);
  // The filled part of the bar shows its colour; the part past the fill does not.
  const UiElement* el = desktop->renderer().layout().find(*fill);
  ASSERT_NE(el, nullptr);
  const int y = s.height - static_cast<int>((el->box.y0 + el->box.y1) / 2);
  const int filledTo = static_cast<int>(el->box.x0 + el->box.width() * image->fillAmount);
  Color tint = image->color;
  const auto near = [&](int x) {
    const std::uint8_t* p = s.at(x, y);
    return std::abs(p[0] - static_cast<int>(tint.r * 255)) < 50 &&
           std::abs(p[1] - static_cast<int>(tint.g * 255)) < 50 && std::abs(p[2] - static_cast<int>(tint.b * 255)) < 50;
  };
  EXPECT_TRUE(near((static_cast<int>(el->box.x0) + filledTo) / 2)) << "the filled part is not drawn";
  EXPECT_FALSE(near((filledTo + static_cast<int>(el->box.x1)) / 2)) << "the bar is drawn past its fill";
}

}  // namespace
