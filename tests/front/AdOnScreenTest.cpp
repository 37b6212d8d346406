// A shown ad is drawn on the desktop over the game, and goes when it is closed.
#include <gtest/gtest.h>

#include "engine/front/PointerRouter.h"
#include "engine/ui/UiLayout.h"
#include "front/FrontFixture.h"
#include "sdk/mediation/MediationDriver.h"
#include "sdk/mediation/MediationSdk.h"

using namespace hd;
using namespace hd::test;

namespace {

class AdOnScreenTest : public FrontTest {};

TEST_F(AdOnScreenTest, AnInterstitialCoversTheGameWithItsCountdownAndTheCloseButtonEndsIt) {
  TestWorld tw;
  // The scene holds nothing but a camera with a green clear colour, so the share of green pixels
  // in a shot tells how much of the game is visible.
  tw.write("scenes/main.json", R"({"objects": [
    {"name": "Cam", "position": [0, 0, -5], "components": [{"type": "Camera", "clearColor": [0, 0.6, 0, 1]}]}]})");
  tw.load("main");
  open(tw);
  sdk::MediationDriver ads(tw.world());
  ads.config().viewer = sdk::Viewer::Person;
  auto& sdk = sdk::MediationSdk::of(tw.world());
  sdk.init("1a2b3c4d");
  sdk.loadInterstitial();
  tw.stepSeconds(1);
  ASSERT_TRUE(sdk.isInterstitialReady());
  sdk.showInterstitial("DefaultInterstitial");
  run(tw, 3);
  const Color green{0, 0.6f, 0, 1};
  Shot s = shot();
  EXPECT_LT(s.shareOf(green, 0, s.height), 0.01) << "the game shows through the ad";
  // The area is 320 by 280 pixels, so more than 1792 of its 89600 must differ from the dark
  // backdrop, which the countdown does.
  EXPECT_GT(s.shareNotOf({0.05f, 0.05f, 0.08f, 1}, 200, 500, 520, 780), 0.02) << "no countdown on the ad";

  // A tap on the ad is the ad's, not the car's.
  front::PointerRouter router;
  UiLayout layout;
  layout.build(tw.world(), desktop->targetSize());
  router.press(-1, {360, 640}, layout);
  EXPECT_FALSE(router.held());
  // Ends this press before the same pointer id presses again on the close button.
  router.release(-1, {360, 640}, layout);

  tw.stepSeconds(6);  // past the countdown: the close button shows
  // The button was hidden when the layout was last built, so its box has to be computed anew.
  layout.build(tw.world(), desktop->targetSize());
  Entity* close = tw.world().find("AdOverlay/Backdrop/CloseButton");
  ASSERT_NE(close, nullptr);
  ASSERT_TRUE(close->activeInHierarchy());
  const UiElement* el = layout.find(*close);
  ASSERT_NE(el, nullptr);
  const Vec2 at{(el->box.x0 + el->box.x1) / 2, (el->box.y0 + el->box.y1) / 2};
  router.press(-1, at, layout);
  router.release(-1, at, layout);
  // The overlay is gone as soon as the release is handled; the frames after it only bring the game
  // back into the picture.
  EXPECT_EQ(ads.overlay(), nullptr);
  run(tw, 3);
  s = shot();
  EXPECT_GT(s.shareOf(green, 0, s.height), 0.95) << "the closed ad stays on screen";
}

}  // namespace
