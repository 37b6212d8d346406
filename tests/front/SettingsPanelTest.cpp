// The settings panel's own rows (volume, effects, frame cap, vertical sync): each tap
// steps the stored value and the label follows it, and the desktop paces and mixes by
// what the player chose.
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/front/PlayerPreferences.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/StoredChoice.h"
#include "front/FrontFixture.h"

using namespace hd;
using namespace hd::test;

namespace {

class SettingsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw = TestWorld::withShippedContent();
    tw->load("game");
    // The panel is switched on by hand instead of through the menu, and one step passes before a
    // test reads its labels.
    tw->world().find("Canvas/SettingsPanel")->setActive(true);
    tw->step();
  }
  // Clicks the button directly, with no pointer or layout involved. The assertion leaves only this
  // helper, so a missing button fails the test but the caller carries on.
  void tap(const std::string& button) {
    Entity* b = tw->world().find("Canvas/SettingsPanel/" + button);
    ASSERT_NE(b, nullptr) << button;
    b->get<Button>()->click();
  }
  std::string label(const std::string& button) {
    return tw->world().find("Canvas/SettingsPanel/" + button + "/Text")->get<Label>()->text;
  }
  std::unique_ptr<TestWorld> tw;
};

TEST_F(SettingsPanelTest, EachTapStepsTheStoredValueAndWrapsAround) {
  Store& store = tw->world().store();
  // The label already shows the default although the store has no entry for it.
  EXPECT_EQ(label("VolumeButton"), "VOLUME 100%");
  EXPECT_FALSE(store.has("volume.master")) << "nothing is written until the player chooses";
  tap("VolumeButton");
  EXPECT_EQ(store.getInt("volume.master"), 75);
  EXPECT_EQ(label("VolumeButton"), "VOLUME 75%");
  // From 75, four more taps pass through the lower values and OFF and arrive back at 100, so five
  // taps make a full round.
  for (int i = 0; i < 4; ++i) tap("VolumeButton");
  EXPECT_EQ(store.getInt("volume.master"), 100) << "after OFF comes full volume again";

  tap("EffectsButton");
  EXPECT_EQ(store.getInt("volume.effects"), 75);
  tap("FrameCapButton");
  EXPECT_EQ(store.getInt("video.frameCap"), 30);
  EXPECT_EQ(label("FrameCapButton"), "FPS 30");
  tap("VsyncButton");
  EXPECT_EQ(store.getInt("video.vsync"), 1);
  EXPECT_EQ(label("VsyncButton"), "VSYNC ON");

  // A value the list does not have (an edited store) shows as the default and steps on from it.
  store.setInt("volume.effects", 33);
  // 33 matches no choice, so the index falls back to 0, the default. Going back from index 0 wraps
  // to the last choice, which for effects is 0 percent.
  auto* effects = tw->world().find("Canvas/SettingsPanel/EffectsButton")->get<StoredChoice>();
  EXPECT_EQ(effects->current(), 0);
  effects->Previous();
  EXPECT_EQ(store.getInt("volume.effects"), 0);
}

TEST(PlayerPreferences, TheGamesPaceUntilThePlayerChoosesAndHandEditedValuesClamped) {
  auto tw = TestWorld::withShippedContent();
  Store& store = tw->world().store();
  auto p = front::PlayerPreferences::read(store);
  // With an empty store both calls hand back their argument, the game's own pace, and the volume
  // is full.
  EXPECT_EQ(p.targetFps(300), 300);
  EXPECT_EQ(p.swapInterval(0), 0);
  EXPECT_EQ(p.masterPercent, 100);

  store.setInt("video.frameCap", 60);
  store.setInt("video.vsync", 1);
  store.setInt("volume.master", 250);
  store.setInt("volume.effects", -5);
  // `p` is a snapshot, so the new values show only after another read. 250 is cut to 100 and -5 is
  // raised to 0.
  p = front::PlayerPreferences::read(store);
  // The lower of cap and game rate wins: 60 against 300 gives 60, while 60 against 30 stays at 30.
  // A negative rate means no pacing, so there the cap alone decides.
  EXPECT_EQ(p.targetFps(300), 60);
  EXPECT_EQ(p.targetFps(30), 30) << "a cap never raises the game's own rate";
  EXPECT_EQ(p.targetFps(-1), 60) << "an unpaced game is paced by the cap";
  EXPECT_EQ(p.swapInterval(0), 1);
  EXPECT_EQ(p.masterPercent, 100);
  EXPECT_EQ(p.effectsPercent, 0);
}

class SettingsWindowTest : public FrontTest {};

TEST_F(SettingsWindowTest, TheWindowPacesByTheFrameCapChosenInThePanel) {
  auto tw = TestWorld::withShippedContent();
  tw->load("game");
  OPEN_WINDOW_OR_SKIP(*tw);
  step();  // the game sets its own rate as it starts
  // Without a stored cap the window follows the rate the game asked for.
  ASSERT_EQ(desktop->targetFps(), tw->world().app().targetFps());
  tw->world().find("Canvas/SettingsPanel")->setActive(true);
  step();
  tw->world().find("Canvas/SettingsPanel/FrameCapButton")->get<Button>()->click();
  tw->world().find("Canvas/SettingsPanel/FrameCapButton")->get<Button>()->click();  // 30, then 60
  // The click only changes the store; the desktop takes up the new cap during a step.
  step();
  EXPECT_EQ(desktop->targetFps(), 60);
}

}  // namespace
