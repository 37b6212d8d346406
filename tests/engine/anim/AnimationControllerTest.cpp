/*
 * Loads small scenes whose objects carry an animation controller and checks what its states do to
 * them over time. A state is entered by name, by a bool parameter's transition or as the initial
 * one, and its effects then reach the object, its children or neighbouring components such as the
 * canvas group and the audio source. The tests step the world by set amounts and compare the
 * result with the share of the state's duration that has passed. Rolling wheels are the exception:
 * they follow the distance moved, and with a camera in the scene their turn may wait until a draw
 * or until the controller is disabled.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Cameras.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/Popup.h"
#include "support/TestWorld.h"

using namespace hd;
using hd::test::TestWorld;

namespace {

// The panel joins a popup, which plays states by name, with a controller that also has a bool
// parameter. Both ways of changing state can so be tested on one scene. The pointers belong to the
// world and are valid while its scene is loaded.
class AnimationControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.write("scenes/s.json", R"({"objects": [{"name": "Panel", "components": [
      {"type": "CanvasGroup", "alpha": 0},
      {"type": "AnimationController", "initial": "idle",
       "states": [{"name": "idle"}, {"name": "PopupFader", "duration": 0.3, "alpha": [0, 1], "scale": [0.8, 1]},
                  {"name": "PopupFaderOut", "duration": 0.3, "alpha": [1, 0]}, {"name": "Open"}],
       "bools": [{"name": "isOpen", "value": false}],
       "transitions": [{"bool": "isOpen", "value": true, "to": "Open"}, {"bool": "isOpen", "value": false, "to": "idle"}]},
      {"type": "Popup"}]}]})");
    tw.load("s");
    tw.step();
    panel = tw->find("Panel");
    anim = panel->get<AnimationController>();
  }
  TestWorld tw;
  Entity* panel = nullptr;
  AnimationController* anim = nullptr;
};

TEST_F(AnimationControllerTest, PopupPlaysItsStatesWhichFadeAndScaleThePanel) {
  EXPECT_EQ(anim->currentState(), "idle");
  panel->get<Popup>()->OpenPopup();
  EXPECT_EQ(anim->currentState(), "PopupFader");
  // No step lies between opening and this check: entering a state applies its starting values at
  // once, so the panel does not show for a frame at its old scale.
  EXPECT_FLOAT_EQ(panel->get<CanvasGroup>()->alpha, 0.0f);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 0.8f);
  tw.stepSeconds(0.15);
  // 0.15 s of a 0.3 s fade is half way, hence 0.5.
  EXPECT_NEAR(panel->get<CanvasGroup>()->alpha, 0.5f, 1e-3);
  tw.stepSeconds(0.3);
  // 0.45 s have passed by now, more than the state lasts, and the values rest at their ends
  // instead of running on past 1.
  EXPECT_FLOAT_EQ(panel->get<CanvasGroup>()->alpha, 1.0f);
  EXPECT_FLOAT_EQ(panel->transform().localScale().x, 1.0f);
  EXPECT_TRUE(panel->activeSelf()) << "opening and closing leave the active flag alone";
  panel->get<Popup>()->ClosePopup();
  tw.stepSeconds(0.31);
  EXPECT_FLOAT_EQ(panel->get<CanvasGroup>()->alpha, 0.0f);
  EXPECT_TRUE(panel->activeSelf());
}

TEST_F(AnimationControllerTest, BoolParametersSwitchStatesThroughTransitions) {
  anim->setBool("isOpen", true);
  EXPECT_TRUE(anim->getBool("isOpen"));
  EXPECT_EQ(anim->currentState(), "Open");
  // The state's name would read Open either way, so the count of plays is what tells a restarted
  // state from an undisturbed one.
  const int plays = anim->plays();
  anim->setBool("isOpen", true);
  EXPECT_EQ(anim->plays(), plays) << "setting the same value again is no change";
  anim->setBool("isOpen", false);
  EXPECT_EQ(anim->currentState(), "idle");
}

// A wrong name leaves the running state in place, and the log line tells which name was asked for.
TEST_F(AnimationControllerTest, UnknownStateIsLoggedAndChangesNothing) {
  anim->play("Nope");
  EXPECT_EQ(anim->currentState(), "idle");
  EXPECT_TRUE(tw.log().contains("no animation state 'Nope'"));
}

TEST(AnimationControllerTurn, AStateTurnsItsObjectFromOneRotationToTheOther) {
  TestWorld tw;
  tw.write("scenes/s.json", R"({"objects": [{"name": "Barrier", "rotation": [0, 30, 0], "components": [
      {"type": "AnimationController", "initial": "Down",
       "states": [{"name": "Down"}, {"name": "Up", "duration": 0.5, "rotation": [[0, 0, 0], [0, 0, 80]]}]}]}]})");
  tw.load("s");
  // Several frames, because a state that wrongly wrote a default rotation might do so while it
  // runs and not on entry.
  tw.step(5);
  Entity& barrier = *tw->find("Barrier");
  EXPECT_LT(angleBetween(barrier.transform().localRotation(), Quat::euler(0, 30, 0)), 0.1f)
      << "a state without a turn leaves it";
  barrier.get<AnimationController>()->play("Up");
  // The state's rotations replace the object's own instead of adding to it: the 30 degrees the
  // barrier was loaded with are gone as soon as the state begins.
  EXPECT_LT(angleBetween(barrier.transform().localRotation(), Quat::identity()), 0.1f);
  tw.stepSeconds(0.25);
  // Half of the 0.5 s has passed, so the barrier stands at half of 80 degrees.
  EXPECT_NEAR(angleBetween(barrier.transform().localRotation(), Quat::identity()), 40.0f, 0.5f);
  tw.stepSeconds(0.3);
  EXPECT_LT(angleBetween(barrier.transform().localRotation(), Quat::euler(0, 0, 80)), 0.1f);
}

// A single rotation such as [0, 0, 80] leaves open where the turn starts. Loading fails with the
// expected form in the message instead of guessing one end.
TEST(AnimationControllerTurn, ARotationNeedsAFromAndATo) {
  TestWorld tw;
  tw.write("scenes/s.json", R"({"objects": [{"name": "Barrier", "components": [
      {"type": "AnimationController", "states": [{"name": "Up", "rotation": [0, 0, 80]}]}]}]})");
  std::string error;
  EXPECT_FALSE(tw->loadSceneNow("s", &error));
  EXPECT_NE(error.find("rotation is [[x, y, z], [x, y, z]]"), std::string::npos) << error;
}

}  // namespace

namespace {

// A signal with two lamps that blink in turn and a bell, both only while it alerts.
class AnimationControllerSignal : public ::testing::Test {
 protected:
  void SetUp() override {
    // Added before the scene is loaded, because the audio source there refers to the clip by this
    // name.
    tw->assets().add<AudioClip>("bell", AudioClip::make(2.0f));
    tw.write("scenes/s.json", R"({"objects": [{"name": "Signal", "components": [
      {"type": "AnimationController", "initial": "idle",
       "states": [{"name": "idle", "sound": "stop", "show": [["Lamps/A", false], ["Lamps/B", false]]},
                  {"name": "Alert", "sound": "play",
                   "blink": [{"child": "Lamps/A", "period": 1.0}, {"child": "Lamps/B", "period": 1.0, "offset": 0.5}]}]},
      {"type": "AudioSource", "clip": "clip:bell", "loop": true, "playOnCreate": false}],
      "children": [{"name": "Lamps", "children": [{"name": "A"}, {"name": "B"}]}]}]})");
    tw.load("s");
    tw.step();
    signal = tw->find("Signal");
    a = tw->find("Signal/Lamps/A");
    b = tw->find("Signal/Lamps/B");
  }
  TestWorld tw;
  Entity* signal = nullptr;
  // The lamps are looked up once. A test that destroys one must not use its pointer afterwards and
  // has to find or create the lamp anew.
  Entity* a = nullptr;
  Entity* b = nullptr;
};

TEST_F(AnimationControllerSignal, LampsBlinkInTurnAndTheBellRingsOnlyWhileAlerting) {
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(signal->get<AudioSource>()->isPlaying());
  signal->get<AnimationController>()->play("Alert");
  EXPECT_TRUE(signal->get<AudioSource>()->isPlaying());
  // (seconds into the state, lamp A lit, lamp B lit)
  const struct {
    double at;
    bool a, b;
  } beats[] = {{0.25, true, false}, {0.75, false, true}, {1.25, true, false}, {1.75, false, true}};
  double now = 0;
  for (const auto& beat : beats) {
    // The beats are times since the state began, so each step covers the difference: from 0.25 to
    // 0.75 it is 0.5 s.
    tw.stepSeconds(beat.at - now);
    now = beat.at;
    EXPECT_EQ(a->activeSelf(), beat.a) << beat.at;
    EXPECT_EQ(b->activeSelf(), beat.b) << beat.at;
  }
  EXPECT_TRUE(signal->get<AudioSource>()->isPlaying()) << "the bell loops while the alert lasts";
  signal->get<AnimationController>()->play("idle");
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
  EXPECT_FALSE(signal->get<AudioSource>()->isPlaying());
  // Longer than a full period, so both lamps would have had their turn if the blinking went on.
  tw.stepSeconds(1.3);
  EXPECT_FALSE(a->activeSelf() || b->activeSelf()) << "no blinking once the alert is over";
}

TEST_F(AnimationControllerSignal, ALampPutInPlaceOfAnotherBlinksInItsStead) {
  signal->get<AnimationController>()->play("Alert");
  tw.stepSeconds(0.25);
  Entity* lamps = tw->find("Signal/Lamps");
  tw->destroy(*a);
  // The step lets the destroyed lamp go before another of the same name takes its place.
  tw.step();
  Entity& fresh = tw->createEntity("A", lamps);
  // Starts dark, so that being lit later can only be the controller's doing. The controller must
  // therefore look for the child again and not hold on to the one it found first.
  fresh.setActive(false);
  tw.stepSeconds(1.0);  // 1.25 s into the state: lamp A's turn
  EXPECT_TRUE(fresh.activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

TEST(AnimationControllerDelay, APanelSwitchedOnFadesInOnlyAfterItsDelay) {
  TestWorld tw;
  tw.write("scenes/s.json", R"({"objects": [{"name": "Panel", "active": false, "components": [
      {"type": "CanvasGroup", "alpha": 1},
      {"type": "AnimationController", "initial": "Appear",
       "states": [{"name": "Appear", "delay": 0.7, "duration": 0.3, "alpha": [0, 1]}]}]}]})");
  tw.load("s");
  tw.step();
  Entity& panel = *tw->find("Panel");
  panel.setActive(true);
  auto& group = *panel.get<CanvasGroup>();
  // Checked without a step in between. The panel's own alpha is 1, so a controller that waited for
  // its next update, or for the delay to pass, would let it flash up.
  EXPECT_FLOAT_EQ(group.alpha, 0.0f) << "hidden in the very frame it is switched on";
  tw.stepSeconds(0.65);
  EXPECT_FLOAT_EQ(group.alpha, 0.0f);
  // 0.85 s in, the fade has run for 0.15 of its 0.3 s, so alpha is near 0.5. The wide bounds leave
  // room for the length of the steps. The next 0.2 s lead past the end at 1.0 s.
  tw.stepSeconds(0.2);
  EXPECT_GT(group.alpha, 0.2f);
  EXPECT_LT(group.alpha, 0.8f);
  tw.stepSeconds(0.2);
  EXPECT_FLOAT_EQ(group.alpha, 1.0f);
}

TEST(AnimationControllerRoll, WheelsTurnWithTheDistanceDrivenAndStopWithTheController) {
  TestWorld tw;
  tw.write("scenes/s.json", R"({"objects": [{"name": "Car", "components": [
      {"type": "AnimationController", "initial": "Drive",
       "states": [{"name": "Drive", "roll": {"children": ["Wheel"], "radius": 0.5}}]}],
      "children": [{"name": "Wheel", "rotation": [0, 0, 90]}]}]})");
  tw.load("s");
  tw.step();
  Entity& car = *tw->find("Car");
  Entity& wheel = *tw->find("Car/Wheel");
  const Quat base = wheel.transform().localRotation();
  tw.step();
  EXPECT_LT(angleBetween(wheel.transform().localRotation(), base), 0.1f) << "standing still, the wheels stand still";
  // Half a turn: pi times the radius.
  car.transform().translate({0, 0, 3.14159265f * 0.5f}, Space::World);
  tw.step();
  // The angle in radians is the distance divided by the radius: pi times 0.5 over 0.5 is pi, or
  // 180 degrees.
  EXPECT_NEAR(angleBetween(wheel.transform().localRotation(), base), 180.0f, 0.5f);
  car.get<AnimationController>()->setEnabled(false);
  const Quat stopped = wheel.transform().localRotation();
  car.transform().translate({0, 0, 1}, Space::World);
  tw.step();
  EXPECT_LT(angleBetween(wheel.transform().localRotation(), stopped), 0.1f);
}

TEST(AnimationControllerRoll, ChildrenAtOneRestingTurnShareItsRollAndATurnedCarRollsByItsNewHeading) {
  TestWorld tw;
  tw.write("scenes/s.json", R"({"objects": [{"name": "Car", "components": [
      {"type": "AnimationController", "initial": "Drive",
       "states": [{"name": "Drive", "roll": {"children": ["Wheel", "Hub", "Odd"], "radius": 0.5}}]}],
      "children": [{"name": "Wheel", "rotation": [0, 0, 90]}, {"name": "Hub", "rotation": [0, 0, 90]},
                   {"name": "Odd", "rotation": [0, 90, 0]}]}]})");
  tw.load("s");
  Entity& car = *tw->find("Car");
  const Transform& wheel = tw->find("Car/Wheel")->transform();
  const Transform& hub = tw->find("Car/Hub")->transform();
  const Transform& odd = tw->find("Car/Odd")->transform();
  const Quat wheelBase = wheel.localRotation(), oddBase = odd.localRotation();
  tw.step();
  car.transform().translate({0, 0, 1}, Space::World);
  tw.step();
  const float rolled = angleBetween(wheel.localRotation(), wheelBase);
  // One unit at a radius of 0.5 is 2 radians, about 114.6 degrees.
  EXPECT_GT(rolled, 100.0f);
  // Compared exactly, not within a tolerance: two children that rest at the same turn must end up
  // with the same rotation.
  EXPECT_EQ(hub.localRotation(), wheel.localRotation());
  EXPECT_NEAR(angleBetween(odd.localRotation(), oddBase), rolled, 0.01f) << "a child of another resting turn";
  // Turned round, the same move along the world's z is backwards for the car.
  car.transform().rotate({0, 180, 0}, Space::World);
  // A step of its own for the turn, so that the next one sees a plain move with the new heading
  // already in place.
  tw.step();
  car.transform().translate({0, 0, 1}, Space::World);
  tw.step();
  // The second unit counts as minus one for the turned car, so 114.6 degrees forward and the same
  // back bring the wheels to where they rested.
  EXPECT_LT(angleBetween(wheel.localRotation(), wheelBase), 0.1f);
  EXPECT_LT(angleBetween(odd.localRotation(), oddBase), 0.1f);
}

// The four states have a blink period of zero, an unknown word for the sound, a child to show
// without its on or off value, and a roll without a radius. Any of them has to stop the scene from
// loading.
TEST(AnimationControllerErrors, BadEffectsAreLoadErrors) {
  for (const char* state :
       {R"({"name": "s", "blink": [{"child": "A", "period": 0}]})", R"({"name": "s", "sound": "loud"})",
        R"({"name": "s", "show": [["A"]]})", R"({"name": "s", "roll": {"children": ["A"]}})"}) {
    TestWorld tw;
    tw.write("scenes/s.json",
             std::string(R"({"objects": [{"name": "X", "components": [{"type": "AnimationController", "states": [)") +
                 state + "]}]}]}");
    EXPECT_FALSE(tw->loadSceneNow("s")) << state;
  }
}

}  // namespace

namespace {

// Two copies of a rolling car driven the same way, one world with a short-sighted camera
// and one with none: the first leaves its wheel for the draw, and a draw turns it only
// where the camera could show it, but then exactly like the other.
struct RollingCar {
  // The world is not stepped here, so turn() gives the resting rotation until the first driveTo.
  explicit RollingCar(bool withCamera) {
    tw.write("scenes/s.json",
             std::string(R"({"objects": [{"name": "Car", "position": [0, 0, 400], "components": [
      {"type": "AnimationController", "initial": "Drive",
       "states": [{"name": "Drive", "roll": {"children": ["Wheel"], "radius": 0.4}}]}],
      "children": [{"name": "Wheel", "position": [1, 0.4, 1.5], "rotation": [0, 0, 90]}]})") +
                 (withCamera ? R"(, {"name": "Eye", "components": [{"type": "Camera", "farClip": 20}]})" : "") + "]}");
    tw.load("s");
    car = tw->find("Car");
    wheel = tw->find("Car/Wheel");
  }
  // Places the car and lets the controller work out the distance since the frame before. Each call
  // is one frame, so two cars given the same places have the same history.
  void driveTo(float z) {
    car->transform().setLocalPosition({0, 0, z});
    tw.step();
  }
  // Does the work that comes ahead of a draw without drawing, which is the moment a waiting wheel
  // may be turned.
  void draw() { tw->service<Cameras>().beforeDraw(); }
  [[nodiscard]] Quat turn() const { return wheel->transform().localRotation(); }
  TestWorld tw;
  Entity* car = nullptr;
  Entity* wheel = nullptr;
};

TEST(AnimationControllerRoll, WheelsNoCameraCanShowWaitAndComeBackAsIfTurnedAllAlong) {
  RollingCar seen(true), plain(false);
  const Quat standing = seen.turn();
  // What the latest draw left on the wheel. Between draws the rotation must stay exactly at this
  // value.
  Quat drawn = standing;
  bool waited = false, caughtUp = false;
  for (int frame = 0; frame < 500; ++frame) {
    // Runs from 400 down to about -284, so the car comes from far off, passes the eye at 0 and
    // leaves again. It is within the 20 units in front of the eye for frames 278 to 291, of which
    // five are drawn.
    const float z = 400.0f - 1.37f * static_cast<float>(frame);
    seen.driveTo(z);
    plain.driveTo(z);
    if (frame == 0) continue;  // the first frame only notes where the car is
    // Only a frame in three is drawn: the frames between leave the wheel to the next draw.
    if (frame % 3 != 0) {
      ASSERT_EQ(seen.turn(), drawn) << "not drawn at z " << z;
      continue;
    }
    seen.draw();
    drawn = seen.turn();
    // More than 200 away is ten times the far plane, so the wheel may be left waiting here. At
    // least one such draw must find it still at rest.
    if (std::abs(z) > 200) {
      waited = waited || seen.turn() == standing;
      EXPECT_NE(plain.turn(), standing) << "the wheel without a camera turns every frame";
    } else if (z > 0 && z < 20) {
      // In front of the eye and drawn from where it stands then, so its far plane is
      // the whole margin.
      caughtUp = true;
      // Exact equality: the distance made up in one go has to give the very rotation that turning
      // frame by frame gave, with no rounding of its own.
      ASSERT_EQ(seen.turn(), plain.turn()) << "in reach at z " << z;
    }
  }
  // Without this the test would also pass if the wheel never waited, or if no drawn frame fell
  // within reach.
  EXPECT_TRUE(waited && caughtUp);

  // Stopped while out of reach: the wheel is left as the last frame turned it.
  for (float z : {-300.0f, -310.0f, -325.0f}) {
    seen.driveTo(z);
    plain.driveTo(z);
    seen.draw();
  }
  // Shows that a turn is still owed despite the draws, so that the equality below is not there
  // from the start.
  EXPECT_NE(seen.turn(), plain.turn());
  // Disabling has to settle the owed turn, since a disabled controller does not roll the wheel any
  // more. No step or draw follows before the comparison.
  seen.car->get<AnimationController>()->setEnabled(false);
  plain.car->get<AnimationController>()->setEnabled(false);
  EXPECT_EQ(seen.turn(), plain.turn());
}

}  // namespace
