// What players expect of a game in a desktop window: F11 and Alt+Enter for full
// screen, the window back where it was, a pause when the window loses focus, Escape
// closing the dialog on top before it pauses, and a game controller that drives.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/front/MenuButtons.h"
#include "engine/front/WindowPlacement.h"
#include "engine/store/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiLayout.h"
#include "front/FrontFixture.h"
#include "game/core/GameManager.h"
#include "game/flow/MainMenuScript.h"

using namespace hd;
using namespace hd::test;

namespace {

// SDL copies the event into its queue, so a local one may go out of scope after the call. The cast
// is there because the function takes a pointer to non-const.
void push(const SDL_Event& e) { SDL_PushEvent(const_cast<SDL_Event*>(&e)); }

// Queues the press and the release together, before a frame runs, so no key is left held for the
// next part of a test.
void pushKey(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    push(e);
  }
}

void pushWindowEvent(front::Desktop& d, Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  // The event names the window it belongs to, as SDL's own window events do.
  e.window.windowID = SDL_GetWindowID(d.window().handle());
  push(e);
}

// A path that finds no entity also reads as inactive.
bool activeInHierarchy(World& world, const char* path) {
  const Entity* e = world.find(path);
  return e && e->activeInHierarchy();
}

class DesktopHabitsTest : public FrontTest {
 protected:
  // Loads the game but opens no window. Each test opens its own first, so it can be skipped where
  // there is none to be had, and frames may run only after that.
  void SetUp() override {
    tw = TestWorld::withShippedContent();
    tw->load("game");
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // Clicks the button component directly, without going through the pointer, then runs two frames
  // for the panels to follow. A missing path ends this helper but not the test that called it.
  void click(const char* path) {
    Entity* e = tw->world().find(path);
    ASSERT_NE(e, nullptr) << path;
    e->get<Button>()->click();
    frames(2);
  }
  std::unique_ptr<TestWorld> tw;
};

TEST_F(DesktopHabitsTest, F11AndAltEnterToggleFullScreenAndTheStoreRemembersIt) {
  OPEN_WINDOW_OR_SKIP(*tw);
  frames(1);
  ASSERT_FALSE(desktop->window().fullscreen());
  pushKey(SDLK_F11);
  frames(2);
  EXPECT_TRUE(desktop->window().fullscreen());
  // The store has the new value while the window is still open, so the choice does not depend on
  // an orderly close.
  EXPECT_EQ(tw->world().store().getInt("window.fullscreen"), 1);
  pushKey(SDLK_RETURN, KMOD_LALT);
  frames(2);
  EXPECT_FALSE(desktop->window().fullscreen());
  EXPECT_EQ(tw->world().store().getInt("window.fullscreen"), 0);
  pushKey(SDLK_RETURN);  // Enter alone is no toggle
  frames(2);
  EXPECT_FALSE(desktop->window().fullscreen());
}

TEST_F(DesktopHabitsTest, TheWindowOpensAgainAtTheSizeAndPlaceItWasLeftAt) {
  OPEN_WINDOW_OR_SKIP(*tw);
  SDL_SetWindowSize(desktop->window().handle(), 400, 700);
  SDL_SetWindowPosition(desktop->window().handle(), 60, 50);
  frames(3);
  // The size is read from the store only after the desktop is destroyed. The world outlives it,
  // and the next window opens with the same store.
  desktop.reset();  // the player closes the game
  EXPECT_EQ(tw->world().store().getInt("window.width"), 400);
  EXPECT_EQ(tw->world().store().getInt("window.height"), 700);

  OPEN_WINDOW_OR_SKIP(*tw);
  frames(2);
  int w = 0, h = 0;
  SDL_GetWindowSize(desktop->window().handle(), &w, &h);
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 700);
  desktop.reset();

  // Left on a bigger screen that is gone now: back on this one, whole.
  front::savePlacement(tw->world().store(), {5000, 4000, 3000, 3000, false});
  OPEN_WINDOW_OR_SKIP(*tw);
  frames(2);
  SDL_GetWindowSize(desktop->window().handle(), &w, &h);
  SDL_Rect screen;
  // The usable bounds leave out what the system keeps for itself, such as a task bar, so the
  // window has to fit into less than the full screen.
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &screen), 0);
  EXPECT_LE(w, screen.w);
  EXPECT_LE(h, screen.h);
}

TEST_F(DesktopHabitsTest, LosingFocusPausesALevelInPlayWithTheGamesOwnPausePanel) {
  OPEN_WINDOW_OR_SKIP(*tw, true);
  frames(2);
  pushWindowEvent(*desktop, SDL_WINDOWEVENT_FOCUS_LOST);  // on the home screen: nothing to pause
  frames(2);
  EXPECT_FALSE(activeInHierarchy(tw->world(), "Canvas/PausePanel"));

  click("Canvas/MainPanel/PlayButton");
  ASSERT_TRUE(GameManager::of(tw->world()).isGameStart);
  pushWindowEvent(*desktop, SDL_WINDOWEVENT_FOCUS_LOST);
  frames(2);
  EXPECT_TRUE(activeInHierarchy(tw->world(), "Canvas/PausePanel"));
  // A paused level shows as a time scale of 0; the second focus loss below must leave it there and
  // not act as a toggle.
  EXPECT_EQ(tw->world().time().scale(), 0);
  pushWindowEvent(*desktop, SDL_WINDOWEVENT_FOCUS_LOST);  // a second loss does not resume
  frames(2);
  EXPECT_EQ(tw->world().time().scale(), 0);
}

TEST_F(DesktopHabitsTest, EscapeClosesTheGarageAndTheSettingsBeforeItEverPauses) {
  OPEN_WINDOW_OR_SKIP(*tw);
  frames(2);
  click("Canvas/MainPanel/GarageButton");
  ASSERT_TRUE(activeInHierarchy(tw->world(), "Canvas/GaragePanel"));
  pushKey(SDLK_ESCAPE);
  frames(2);
  EXPECT_FALSE(activeInHierarchy(tw->world(), "Canvas/GaragePanel"));
  EXPECT_TRUE(activeInHierarchy(tw->world(), "Canvas/MainPanel")) << "the garage's own back button ran";

  // The garage is closed by now, so this Escape has one dialog to deal with, the settings.
  click("Canvas/MainPanel/SettingsButton");
  ASSERT_TRUE(activeInHierarchy(tw->world(), "Canvas/SettingsPanel"));
  pushKey(SDLK_ESCAPE);
  frames(2);
  EXPECT_FALSE(activeInHierarchy(tw->world(), "Canvas/SettingsPanel"));

  click("Canvas/MainPanel/PlayButton");
  pushKey(SDLK_ESCAPE);  // no dialog open: the pause
  frames(2);
  EXPECT_TRUE(activeInHierarchy(tw->world(), "Canvas/PausePanel"));
  // With the pause panel open, the same key closes it and sets the time scale back to 1.
  pushKey(SDLK_ESCAPE);
  frames(2);
  EXPECT_FALSE(activeInHierarchy(tw->world(), "Canvas/PausePanel"));
  EXPECT_EQ(tw->world().time().scale(), 1);
}

TEST_F(DesktopHabitsTest, EscapeNeverOpensAPauseBehindTheCrashedPanel) {
  OPEN_WINDOW_OR_SKIP(*tw);
  frames(2);
  click("Canvas/MainPanel/PlayButton");
  // Checked before the next line dereferences it.
  ASSERT_NE(MainMenuScript::instance(tw->world()).get(), nullptr);
  MainMenuScript::instance(tw->world())->LevelFailed();  // the car hit a train
  frames(2);
  ASSERT_TRUE(activeInHierarchy(tw->world(), "Canvas/GameOverPanel"));
  pushKey(SDLK_ESCAPE);
  frames(2);
  EXPECT_FALSE(activeInHierarchy(tw->world(), "Canvas/PausePanel"));
  // No pause behind the panel also means that time was not stopped: the scale may be anything but
  // 0.
  EXPECT_NE(tw->world().time().scale(), 0);
}

// SDL's virtual joystick stands for a controller being plugged in.
class ControllerTest : public DesktopHabitsTest {
 protected:
  void SetUp() override {
    DesktopHabitsTest::SetUp();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");  // the test window may have no focus
  }
  // A device of -1 means that nothing was plugged in, or that the test has already pulled it out
  // itself.
  void TearDown() override {
    if (device >= 0) SDL_JoystickDetachVirtual(device);
  }
  // Needs an open window, because the frames it runs are what let the desktop notice the new pad
  // and open it. SDL finds a joystick by instance id only once it is open, so the lookup has to
  // come after those frames.
  void plugIn() {
    device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(device, 0) << SDL_GetError();
    frames(2);
    ASSERT_EQ(desktop->controllers().connected(), 1);
    joystick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(joystick, nullptr);
  }
  // Sets the state of the virtual pad and runs two frames so that the desktop picks it up. A full
  // press takes two calls, one down and one up.
  void button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0);
    frames(2);
  }
  // The device index SDL gave on attaching. It is not the instance id, which plugIn has to ask for
  // separately.
  int device = -1;
  // Borrowed from SDL: the fixture looks it up and never closes it.
  SDL_Joystick* joystick = nullptr;
};

TEST_F(ControllerTest, AHoldsTheCarTheRightTriggerTooAndPullingThePadOutLetsGo) {
  OPEN_WINDOW_OR_SKIP(*tw);
  frames(2);
  plugIn();
  click("Canvas/MainPanel/PlayButton");
  button(SDL_CONTROLLER_BUTTON_A, true);
  EXPECT_TRUE(tw->world().pointer().held());
  button(SDL_CONTROLLER_BUTTON_A, false);
  EXPECT_FALSE(tw->world().pointer().held());

  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
  frames(2);
  EXPECT_TRUE(tw->world().pointer().held());
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000);  // still past the let-go point
  frames(2);
  EXPECT_TRUE(tw->world().pointer().held());

  // The trigger is still pulled when the pad disappears, so no release comes from it. The hold has
  // to end because of the disconnect, or the car would drive on by itself.
  SDL_JoystickDetachVirtual(device);
  // Keeps TearDown from detaching the same device a second time.
  device = -1;
  frames(2);
  EXPECT_EQ(desktop->controllers().connected(), 0);
  EXPECT_FALSE(tw->world().pointer().held());
}

TEST_F(ControllerTest, StartPausesAndBBacksOutOfTheGarageButNeverPauses) {
  OPEN_WINDOW_OR_SKIP(*tw);
  frames(2);
  plugIn();
  click("Canvas/MainPanel/GarageButton");
  // Here B has a dialog to close. Later it closes the pause panel in the same way, but with no
  // dialog open it does nothing, and only Start opens the pause.
  button(SDL_CONTROLLER_BUTTON_B, true);
  button(SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_FALSE(activeInHierarchy(tw->world(), "Canvas/GaragePanel"));

  click("Canvas/MainPanel/PlayButton");
  button(SDL_CONTROLLER_BUTTON_B, true);  // no dialog: B does not pause
  button(SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_FALSE(activeInHierarchy(tw->world(), "Canvas/PausePanel"));
  button(SDL_CONTROLLER_BUTTON_START, true);
  button(SDL_CONTROLLER_BUTTON_START, false);
  EXPECT_TRUE(activeInHierarchy(tw->world(), "Canvas/PausePanel"));
  button(SDL_CONTROLLER_BUTTON_B, true);  // backs out of the pause
  button(SDL_CONTROLLER_BUTTON_B, false);
  EXPECT_FALSE(activeInHierarchy(tw->world(), "Canvas/PausePanel"));
}

}  // namespace

// The placement clamp on its own: screens as a player may have them after unplugging one.
TEST(WindowPlacement, ARememberedPlaceIsBroughtBackOntoTheScreensThereAreNow) {
  const std::vector<front::ScreenRect> one{{0, 0, 1920, 1040}};
  const std::vector<front::ScreenRect> two{{0, 0, 1920, 1040}, {1920, 0, 1280, 1000}};
  struct Case {
    front::WindowPlacement saved;
    // A reference, so the screen lists above have to outlive the table.
    const std::vector<front::ScreenRect>& screens;
    front::WindowPlacement expected;
  };
  // In the third row the right edge sets the place: 1920 - 540 = 1380. In the fourth the centre is
  // at 1900 + 360 = 2260, past 1920, so the second screen takes the window, cuts its height to
  // 1000 and moves it to that screen's corner. In the fifth the size first grows to the minimum of
  // 180 by 320.
  const Case cases[] = {
      {{100, 80, 540, 960, false}, one, {100, 80, 540, 960, false}},      // fits: kept as it was
      {{2200, 40, 540, 960, true}, two, {2200, 40, 540, 960, true}},      // on the second screen
      {{2200, 40, 540, 960, false}, one, {1380, 40, 540, 960, false}},    // that screen is gone
      {{1900, 100, 720, 1280, false}, two, {1920, 0, 720, 1000, false}},  // centre on the second, too tall
      {{-4000, -3000, 100, 100, false}, one, {0, 0, 180, 320, false}},    // far off, too small
      {{10, 10, 5000, 5000, false}, one, {0, 0, 1920, 1040, false}},      // larger than any screen
  };
  for (const auto& c : cases) {
    const auto out = front::clampToScreens(c.saved, c.screens, 180, 320);
    // The result is dereferenced next, so an empty one has to end the test here.
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, c.expected) << c.saved.x << "," << c.saved.y << " " << c.saved.width << "x" << c.saved.height;
  }
  // With no screens at all there is no place to give, and the result is empty.
  EXPECT_FALSE(front::clampToScreens({0, 0, 10, 10, false}, {}, 180, 320));
}
