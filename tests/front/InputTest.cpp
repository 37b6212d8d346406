// Presses reach the UI first: a tap on a button clicks it and does not drive; any
// other press holds the pointer. Escape pauses through the game's own pause button.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/WindowRun.h"
#include "app/run/Runner.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/front/MenuButtons.h"
#include "engine/front/PointerRouter.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "front/FrontFixture.h"
#include "game/core/GameManager.h"
#include "game/flow/Popup.h"

using namespace hd;
using namespace hd::test;

namespace {

// The middle of an entity's box, in screen pixels with y up.
Vec2 centreOf(const UiLayout& layout, const Entity& e) {
  const UiElement* el = layout.find(e);
  EXPECT_NE(el, nullptr) << e.path();
  return el ? Vec2{(el->box.x0 + el->box.x1) / 2, (el->box.y0 + el->box.y1) / 2} : Vec2{};
}

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw = TestWorld::withShippedContent();
    tw->load("game");
    tw->step();
    play = tw->world().find("Canvas/MainPanel/PlayButton");
    ASSERT_NE(play, nullptr);
    layout.build(tw->world(), {720, 1280});
  }
  std::unique_ptr<TestWorld> tw;
  Entity* play = nullptr;
  UiLayout layout;
  front::PointerRouter router;
};

TEST_F(InputTest, ATapOnThePlayButtonStartsTheLevelAndDoesNotHoldThePointer) {
  const Vec2 at = centreOf(layout, *play);
  router.press(-1, at, layout);
  EXPECT_FALSE(router.held());
  router.release(-1, at, layout);
  EXPECT_TRUE(GameManager::of(tw->world()).isGameStart);
  EXPECT_FALSE(router.held());
}

TEST_F(InputTest, APressAwayFromButtonsHoldsUntilReleasedAndDraggingOffAButtonCancelsIt) {
  router.press(7, {360, 200}, layout);  // a finger on the road
  EXPECT_TRUE(router.held());
  router.apply(tw->world());
  tw->step();
  EXPECT_TRUE(tw->world().pointer().held());
  router.release(7, {360, 200}, layout);
  EXPECT_FALSE(router.held());

  router.press(-1, centreOf(layout, *play), layout);
  router.release(-1, {360, 200}, layout);
  EXPECT_FALSE(GameManager::of(tw->world()).isGameStart);

  router.setKeyHeld(true);  // Space
  EXPECT_TRUE(router.held());
  router.releaseAll();  // the window lost focus
  EXPECT_FALSE(router.held());
}

TEST_F(InputTest, EscapeClicksThePauseButtonThenTheResumeButton) {
  const auto menu = front::MenuButtons::fromSettings(tw->world().settings());
  const auto escape = [&] {
    layout.build(tw->world(), {720, 1280});
    return front::pressBack(tw->world(), layout, menu);
  };
  EXPECT_EQ(escape(), front::MenuPress::None);  // the home screen has no pause
  router.press(-1, centreOf(layout, *play), layout);
  router.release(-1, centreOf(layout, *play), layout);
  tw->step();
  ASSERT_TRUE(GameManager::of(tw->world()).isGameStart);
  ASSERT_EQ(escape(), front::MenuPress::Paused);
  EXPECT_EQ(tw->world().time().scale(), 0);
  ASSERT_EQ(escape(), front::MenuPress::Resumed);
  EXPECT_EQ(tw->world().time().scale(), 1);
}

// The window run as the game makes it: a person at the window, frames shown in it.
TEST_F(InputTest, EscapeClicksTheButtonsTheSettingsName) {
  // The engine knows no button names of its own: with none set, Escape does nothing.
  tw->world().settings().set("resumeButton", "");
  tw->world().settings().set("pauseButton", "");
  layout.build(tw->world(), {720, 1280});
  EXPECT_EQ(front::pressBack(tw->world(), layout, front::MenuButtons::fromSettings(tw->world().settings())),
            front::MenuPress::None);
  tw->world().settings().set("pauseButton", "PlayButton");
  EXPECT_EQ(front::pressBack(tw->world(), layout, front::MenuButtons::fromSettings(tw->world().settings())),
            front::MenuPress::Paused);
  EXPECT_TRUE(GameManager::of(tw->world()).isGameStart);
}

class DesktopInputTest : public FrontTest {
 protected:
  bool frame(World& world) {
    if (!runner) {
      person = std::make_unique<PersonAtWindow>(*desktop);
      window = std::make_unique<WindowSink>(*desktop, false);
      runner = std::make_unique<Runner>(world, *person, *window);
    }
    return runner->frame();
  }
  std::unique_ptr<PersonAtWindow> person;
  std::unique_ptr<WindowSink> window;
  std::unique_ptr<Runner> runner;
};

TEST_F(DesktopInputTest, ARealMouseClickOnTheWindowReachesTheButtonsBinding) {
  auto tw = TestWorld::withShippedContent();
  tw->load("game");
  open(*tw);
  frame(tw->world());
  Entity* play = tw->world().find("Canvas/MainPanel/PlayButton");
  ASSERT_NE(play, nullptr);
  const Vec2 p = centreOf(desktop->renderer().layout(), *play);
  // Window coordinates run y down; the hidden window may differ in size from the picture.
  int ww = 0, wh = 0;
  SDL_GetWindowSize(desktop->window().handle(), &ww, &wh);
  const Vec2 target = desktop->targetSize();
  const int x = static_cast<int>(p.x * static_cast<float>(ww) / target.x);
  const int y = static_cast<int>((target.y - p.y) * static_cast<float>(wh) / target.y);
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.windowID = SDL_GetWindowID(desktop->window().handle());
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
    frame(tw->world());
  }
  EXPECT_TRUE(GameManager::of(tw->world()).isGameStart);
  EXPECT_FALSE(tw->world().pointer().held());
}

}  // namespace

namespace {

TEST_F(DesktopInputTest, ClosingTheWindowEndsTheRunAfterTheFrame) {
  auto tw = TestWorld::withShippedContent();
  tw->load("game");
  open(*tw);
  EXPECT_TRUE(frame(tw->world()));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(frame(tw->world()));
  EXPECT_EQ(runner->frames(), 1) << "a closed window's frame is never stepped";
}

}  // namespace

namespace {

// The rate-us popup fades in over the home screen: Escape answers it with "later",
// the same as its own button, and opens nothing else.
TEST_F(InputTest, EscapeAnswersTheRateUsPopupWithLater) {
  const auto menu = front::MenuButtons::fromSettings(tw->world().settings());
  Entity* popup = tw->world().find("Canvas/RateUsPopup");
  ASSERT_NE(popup, nullptr);
  layout.build(tw->world(), {720, 1280});
  EXPECT_EQ(front::pressBack(tw->world(), layout, menu), front::MenuPress::None) << "closed: nothing to answer";

  popup->get<Popup>()->OpenPopup();
  for (int i = 0; i < 300; ++i) tw->step();
  layout.build(tw->world(), {720, 1280});
  ASSERT_EQ(front::pressBack(tw->world(), layout, menu), front::MenuPress::ClosedDialog);
  EXPECT_TRUE(GameManager::of(tw->world()).isUnrated);
}

}  // namespace

namespace {

// Two dialogs at once: the one drawn on top goes first, then the one beneath.
TEST_F(InputTest, EscapeClosesTheDialogOnTopFirst) {
  const auto menu = front::MenuButtons::fromSettings(tw->world().settings());
  tw->world().find("Canvas/SettingsPanel")->setActive(true);
  tw->world().find("Canvas/RateUsPopup")->get<Popup>()->OpenPopup();  // drawn after the settings
  for (int i = 0; i < 300; ++i) tw->step();
  layout.build(tw->world(), {720, 1280});
  ASSERT_EQ(front::pressBack(tw->world(), layout, menu), front::MenuPress::ClosedDialog);
  EXPECT_TRUE(GameManager::of(tw->world()).isUnrated) << "the rate-us popup on top was answered first";
  EXPECT_TRUE(tw->world().find("Canvas/SettingsPanel")->activeInHierarchy());
  for (int i = 0; i < 300; ++i) tw->step();
  layout.build(tw->world(), {720, 1280});
  ASSERT_EQ(front::pressBack(tw->world(), layout, menu), front::MenuPress::ClosedDialog);
  EXPECT_FALSE(tw->world().find("Canvas/SettingsPanel")->activeInHierarchy());
}

}  // namespace
