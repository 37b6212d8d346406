// The home screen's small services, pressed through the shipped scene's own buttons.
#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/app/App.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

// Holds no scene of its own: each test builds a GameScene and hands it to these helpers.
class MenuExtrasTest : public ::testing::Test {
 protected:
  // Calls the button's click directly, with no screen position, so a layer lying over the button
  // does not stop it. A path that finds nothing fails the test, but ASSERT leaves only this helper
  // and the test runs on.
  void click(GameScene& g, const char* path) {
    Entity* e = g.world().find(path);
    ASSERT_NE(e, nullptr) << path;
    e->get<Button>()->click();
  }
  static std::string popupState(MainMenuScript& flow) {
    return flow.rateUsPopup->get<AnimationController>()->currentState();
  }
  // Loads the scene again on the sixth template with a draw that opens the popup
  // whenever nothing else forbids it.
  static MainMenuScript& reloadWhereThePopupMayOpen(GameScene& g) {
    // The script is looked up after the step, not carried over from before the load, so the caller
    // gets the one that belongs to the new scene.
    g.world().loadScene("game");
    g.tw().step();
    auto* flow = g.world().findFirst<MainMenuScript>();
    while (flow->Levels.size() < 6) flow->Levels.push_back(flow->Levels.front());
    GameManager::of(g.world()).playerLevel = 6;
    // The level count, the level and the queued draw are all in place before the second step,
    // after which the callers read the popup's state.
    g.world().random().queue(0.99);
    g.tw().step();
    return *flow;
  }
};

TEST_F(MenuExtrasTest, TwoPressesOfTheSoundButtonRestoreSwitchAndPicture) {
  GameScene g;
  // The presses toggle, so with the sound off at the start the expectations below would all be the
  // wrong way round.
  ASSERT_TRUE(GameManager::of(g.world()).isSoundOn);
  click(g, "Canvas/MainPanel/SoundButton");
  EXPECT_FALSE(GameManager::of(g.world()).isSoundOn);
  // The default of -1 tells a key that was never stored apart from a stored 0.
  EXPECT_EQ(g.world().store().getInt("isSoundOn", -1), 0);
  EXPECT_EQ(g.flow().SoundImg->sprite.get(), g.flow().SoundOff.get());
  click(g, "Canvas/MainPanel/SoundButton");
  EXPECT_TRUE(GameManager::of(g.world()).isSoundOn);
  EXPECT_EQ(g.world().store().getInt("isSoundOn", -1), 1);
  EXPECT_EQ(g.flow().SoundImg->sprite.get(), g.flow().SoundOn.get());
}

TEST_F(MenuExtrasTest, RatingStoresTheAnswerOpensTheStoreAndThePopupNeverOpensAgain) {
  GameScene g;
  MainMenuScript& flow = reloadWhereThePopupMayOpen(g);
  // The popup must be open here; otherwise the checks at the end, that it stays shut under the
  // same level and draw, would prove nothing.
  ASSERT_EQ(popupState(flow), "PopupFader");
  flow.onRateUsClick();
  EXPECT_EQ(g.world().store().getInt("isRated", -1), 1);
  // ASSERT, because back() on an empty list is undefined.
  ASSERT_EQ(g.world().app().openedLinks().size(), 1u);
  EXPECT_EQ(g.world().app().openedLinks().back(), g.world().settings().getString("rateUsUrl"));
  EXPECT_EQ(popupState(flow), "PopupFader") << "rating leaves the popup as it is";
  // The handler called directly left the popup open; the scene's button runs the same rating, so
  // the links go from 1 to 2, and closes the popup as well.
  click(g, "Canvas/RateUsPopup/RateButton");
  EXPECT_EQ(g.world().app().openedLinks().size(), 2u);
  EXPECT_EQ(popupState(flow), "PopupFaderOut") << "the scene's button closes it too: a modal popup must let go";

  // Level and draw are the same as when the popup opened above, so only the stored answer can keep
  // it shut.
  EXPECT_NE(popupState(reloadWhereThePopupMayOpen(g)), "PopupFader");
  EXPECT_NE(popupState(reloadWhereThePopupMayOpen(g)), "PopupFader") << "the answer is stored";
}

// The open popup is modal: a dark layer over the whole screen takes the presses that
// miss its own buttons, so the play button under it cannot be reached; and it never
// stays over the road once driving starts.
TEST_F(MenuExtrasTest, TheRateUsPopupIsModalAndClosesWhenDrivingStarts) {
  GameScene g;
  MainMenuScript& flow = reloadWhereThePopupMayOpen(g);
  ASSERT_EQ(popupState(flow), "PopupFader");
  g.tw().stepSeconds(0.5);
  UiLayout layout;
  // The layout reflects the world at the moment it is built, so it has to be built again after the
  // popup has gone.
  layout.build(g.world(), {720, 1280});
  const UiElement* play = layout.find(*g.world().find("Canvas/MainPanel/PlayButton"));
  ASSERT_NE(play, nullptr);
  // The middle of the button's box: edges at 200 and 520, for example, give 360.
  const Vec2 onPlay{(play->box.x0 + play->box.x1) / 2, (play->box.y0 + play->box.y1) / 2};
  EXPECT_EQ(layout.buttonAt(onPlay), nullptr) << "the backdrop takes the press";
  const UiElement* later = layout.find(*g.world().find("Canvas/RateUsPopup/LaterButton"));
  ASSERT_NE(later, nullptr);
  EXPECT_EQ(layout.buttonAt({(later->box.x0 + later->box.x1) / 2, (later->box.y0 + later->box.y1) / 2}),
            g.world().find("Canvas/RateUsPopup/LaterButton")->get<Button>());

  flow.btnPlay();  // a play pressed by a script, not through the screen
  g.tw().step(2);
  EXPECT_EQ(popupState(flow), "PopupFaderOut");
  // The state changes first; the backdrop is checked only after half a second for the fade to end.
  g.tw().stepSeconds(0.5);
  EXPECT_FALSE(g.world().find("Canvas/RateUsBackdrop")->activeSelf());
  layout.build(g.world(), {720, 1280});
  EXPECT_EQ(layout.buttonAt(onPlay), nullptr) << "nothing left there to press";
}

TEST_F(MenuExtrasTest, TheNegativeAnswerClosesThePopupForTheRestOfTheRun) {
  GameScene g;
  MainMenuScript& flow = reloadWhereThePopupMayOpen(g);
  ASSERT_EQ(popupState(flow), "PopupFader");
  click(g, "Canvas/RateUsPopup/LaterButton");
  EXPECT_EQ(popupState(flow), "PopupFaderOut");
  EXPECT_TRUE(GameManager::of(g.world()).isUnrated);
  // The answer lives in isUnrated alone, which outlasts scene loads but is not written to the
  // store.
  EXPECT_EQ(g.world().store().getInt("isRated", -1), -1) << "not stored";
  EXPECT_TRUE(g.world().app().openedLinks().empty());
  for (int load = 0; load < 3; ++load) {
    EXPECT_NE(popupState(reloadWhereThePopupMayOpen(g)), "PopupFader");
  }
  GameManager::of(g.world()).isUnrated = false;  // a new run of the app has not been answered
  EXPECT_EQ(popupState(reloadWhereThePopupMayOpen(g)), "PopupFader") << "a new run may ask again";
}

TEST_F(MenuExtrasTest, TheHomeScreenLinksGoToOurOtherGameAndToTheRating) {
  GameScene g;
  click(g, "Canvas/MainPanel/OurGamesButton");
  ASSERT_EQ(g.world().app().openedLinks().size(), 1u);
  EXPECT_EQ(g.world().app().openedLinks().back(), g.world().settings().getString("ourGamesUrl"));
  // Checked between the two presses, to show that the link to the other game does not count as a
  // rating.
  EXPECT_FALSE(GameManager::of(g.world()).isRated);
  click(g, "Canvas/MainPanel/RateUsButton");
  EXPECT_EQ(g.world().app().openedLinks().back(), g.world().settings().getString("rateUsUrl"));
  EXPECT_TRUE(GameManager::of(g.world()).isRated);
}

TEST_F(MenuExtrasTest, ALinkTheGameMayNotOpenIsLoggedAndTheAnswerStillStored) {
  GameScene g;
  // Only the address is replaced; the handler is the same one the popup's rating uses.
  g.world().settings().set("rateUsUrl", "file:///etc/passwd");
  g.flow().onRateUsClick();
  EXPECT_TRUE(GameManager::of(g.world()).isRated) << "stored before the link is tried";
  EXPECT_TRUE(g.world().app().openedLinks().empty());
  EXPECT_TRUE(g.tw().log().contains("link not opened"));
}

}  // namespace
