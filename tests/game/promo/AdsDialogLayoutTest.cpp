#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/ui/UiLayout.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

bool overlap(const UiBox& a, const UiBox& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

// Over a level in play, the dialog's close button sits clear of the coin pill and the
// pause button, on any screen shape: a press on it closes the dialog, not the game.
TEST(AdsDialogLayout, TheCloseButtonIsClearOfTheHud) {
  GameScene g(1);
  g.pressPlay();
  g.flow().HudPanel();  // as the play button shows it
  g.world().find("CorvantaAds/AdsDialog")->get<AnimationController>()->play("ShowAds");
  g.tw().stepSeconds(0.5);
  for (Vec2 screen : {Vec2{720, 1280}, Vec2{1080, 2400}, Vec2{768, 1024}}) {
    UiLayout layout;
    layout.build(g.world(), screen);
    const UiElement* close = layout.find(*g.world().find("CorvantaAds/AdsDialog/CloseButton"));
    ASSERT_NE(close, nullptr);
    for (const char* hud : {"Canvas/CoinText", "Canvas/HudPanel/PauseButton", "Canvas/HudPanel/Score"}) {
      const UiElement* e = layout.find(*g.world().find(hud));
      ASSERT_NE(e, nullptr) << hud;
      EXPECT_FALSE(overlap(close->box, e->box)) << hud << " on " << screen.x << "x" << screen.y;
    }
  }
}

}  // namespace
