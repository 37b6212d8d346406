/*
 * Takes a train over a level crossing and checks the train, its signal and its sounds together.
 * The TrainManager sets the train's speed, the zones along the track make it raise and lower the
 * signal, and the walls at the ends send the train back to its start. crossingScene() builds
 * everything as JSON that a test can alter before load() writes it and runs the first frame. The
 * sound switch is read in that frame, so it has to be set earlier, while the game-over and
 * game-complete flags act at any later time.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/AnimationController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"
#include "game/core/GameManager.h"
#include "game/hazards/HazardScene.h"
#include "game/hazards/Train.h"
#include "game/hazards/TrainManager.h"
#include "game/sound/audiomanager.h"

using namespace hd;
using namespace hd::test;

namespace {

// A crossing at the origin: the track runs along x, the alert zones sit at x = -15
// ("AlertOn") and x = 15 ("AlertOff"), the track ends at x = -45 and x = 45.
Json crossingScene(bool left, Json trainExtra = Json::object(), Json managerExtra = Json::object()) {
  // The train's own speed of 1 is a decoy, as the manager's LaneSpeed of 40 must replace it. Keys
  // in trainExtra overwrite these or add to them.
  Json train = {{"type", "Train"}, {"isLeftCar", left}, {"Speed", 1}};
  for (auto it = trainExtra.begin(); it != trainExtra.end(); ++it) train[it.key()] = it.value();
  // Both start points have z = 99, far from the track at z = 4, so a train that took its z from
  // them and not from its own line would be noticed.
  Json manager = {
      {"type", "TrainManager"},     {"LeftStartPoint", vec({-38, 0.5f, 99})}, {"RightStartPoint", vec({38, 0.25f, 99})},
      {"train", "@Crossing/Train"}, {"Crossing", "@Crossing/Signal"},         {"LaneSpeed", 40}};
  for (auto it = managerExtra.begin(); it != managerExtra.end(); ++it) manager[it.key()] = it.value();
  // Tests edit this array by index: the crossing must stay objects[2] and the manager the first of
  // its components.
  return Json::array(
      {soundPlayer(),
       {{"name", "Player"}, {"tag", "Player"}},
       {{"name", "Crossing"},
        {"components", Json::array({manager})},
        {"children",
         Json::array(
             {{{"name", "Train"},
               {"position", vec({left ? -30.0f : 30.0f, 0, 4})},
               {"rotation", vec({0, left ? 90.0f : -90.0f, 0})},
               {"components", Json::array({train,
                                           {{"type", "RigidBody"}, {"isKinematic", true}, {"useGravity", false}},
                                           {{"type", "BoxCollider"}, {"size", vec({3, 4, 10})}},
                                           {{"type", "AudioSource"}, {"clip", "clip:engine"}, {"loop", true}}})},
               {"children", Json::array({{{"name", "Body"}, {"components", Json::array({{{"type", "MeshView"}}})}}})}},
              {{"name", "Signal"},
               {"position", vec({5, 0, -6})},
               {"scale", vec({2, 2, 2})},
               {"components", Json::array({{{"type", "AnimationController"},
                                            {"initial", "idle"},
                                            {"states", Json::array({{{"name", "idle"}}, {{"name", "CrossingAlert"}}})}},
                                           {{"type", "AudioSource"}, {"clip", "clip:bell"}, {"loop", true}}})}},
              zone("AlertOnZone", "AlertOn", {-15, 0, 4}, {1, 6, 8}),
              zone("AlertOffZone", "AlertOff", {15, 0, 4}, {1, 6, 8}),
              zone("WestEnd", "Wall", {-45, 0, 4}),
              zone("EastEnd", "Wall", {45, 0, 4})})}}});
}

class TrainTest : public ::testing::Test {
 protected:
  void load(const Json& objects) {
    addClips(tw);
    writeMaterials(tw);
    writeScene(tw, "crossing", objects);
    tw.load("crossing");
    tw.step();
  }
  Entity& train() { return *tw->find("Crossing/Train"); }
  Train& component() { return *train().get<Train>(); }
  Entity& signal() { return *tw->find("Crossing/Signal"); }
  // Looks at the sound player only, so the engine and bell sources on the train and signal are
  // never counted.
  int horns() {
    int n = 0;
    for (auto* s : tw->find("Sound")->getAll<AudioSource>()) n += s->clip && s->clip->name == "trainhorn";
    return n;
  }
  // Calls the collision handler directly with a contact that names only the other entity. No
  // physics step is involved, so the effect can be checked on the next line.
  void touch(const char* by = "Player") {
    Contact c;
    c.other = tw->find(by);
    component().onCollisionBegin(c);
  }
  // 900 frames are three seconds, in which a train at speed 40 covers 120 units, more than the 90
  // between the end walls. done() is asked again at the end, so success on the last step counts.
  bool stepUntil(const std::function<bool()>& done, int frames = 900) {
    for (int i = 0; i < frames && !done(); ++i) tw.step();
    return done();
  }
  TestWorld tw;
};

class TrainSoundSwitch : public TrainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TrainSoundSwitch, FirstFrameSetsTheSpeedAndReadsTheSwitchOnce) {
  const bool on = GetParam();
  // Set before load(), whose first frame copies the switch into the mute flags of the train and
  // the signal. Changing it later in the test must have no effect on them.
  GameManager::of(tw.world()).isSoundOn = on;
  load(crossingScene(true));
  EXPECT_FLOAT_EQ(component().Speed, 40.0f);
  EXPECT_EQ(train().get<AudioSource>()->mute, !on);
  EXPECT_EQ(signal().get<AudioSource>()->mute, !on);
  EXPECT_EQ(train().tag, "Vehicle");
  GameManager::of(tw.world()).isSoundOn = !on;
  tw.step(10);
  EXPECT_EQ(train().get<AudioSource>()->mute, !on) << "not read again during the level";
  EXPECT_EQ(signal().get<AudioSource>()->mute, !on);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, TrainSoundSwitch, ::testing::Bool());

class TrainAlerts : public TrainTest, public ::testing::WithParamInterface<bool> {};

// Either way across, the signal goes up before the crossing and down after it.
TEST_P(TrainAlerts, TheSignalRisesBeforeTheCrossingAndFallsAfterIt) {
  const bool left = GetParam();
  load(crossingScene(left));
  auto& anim = *signal().get<AnimationController>();
  // The nose of the train: its box is 10 long, so it reaches 5 units ahead of the centre. Zones
  // are 1 wide, so a left train meets the first at -15.5 and a right train at 15.5. The right
  // train meets the "AlertOff" zone first and must still raise the signal, so what a zone does
  // depends on the direction.
  auto frontX = [&] { return train().transform().position().x + (left ? 5.0f : -5.0f); };

  ASSERT_TRUE(stepUntil([&] { return anim.currentState() == "CrossingAlert"; }));
  EXPECT_NEAR(frontX(), left ? -15.5f : 15.5f, 0.5f) << "raised where the train meets the first zone";
  // The signal grows from 2 to 2.5 and must be partly there after 0.25 s and finished after 0.55
  // s. At speed 40 the train moves 22 units in that time, so a left train's nose is near x = 6.5,
  // short of the second zone at 14.5.
  tw.stepSeconds(0.25);
  EXPECT_GT(signal().transform().localScale().x, 2.1f);
  EXPECT_LT(signal().transform().localScale().x, 2.5f);
  tw.stepSeconds(0.3);
  EXPECT_FLOAT_EQ(signal().transform().localScale().x, 2.5f);

  ASSERT_TRUE(stepUntil([&] { return anim.currentState() == "idle"; }));
  EXPECT_NEAR(frontX(), left ? 14.5f : -14.5f, 0.5f) << "lowered at the second zone";
  tw.stepSeconds(0.55);
  EXPECT_FLOAT_EQ(signal().transform().localScale().x, 2.0f);
  // One play for the alert and one for the return to idle; the initial state is not counted.
  EXPECT_EQ(anim.plays(), 2);
}

INSTANTIATE_TEST_SUITE_P(LeftAndRight, TrainAlerts, ::testing::Bool());

TEST_F(TrainTest, AtTheEndTheTrainStartsAgainFromItsOwnSideWithoutASecondSetUp) {
  // Index 1 picks Green in the first frame. The 0 queued after load() would pick Red if the train
  // were set up again, so it must still be in the queue at the end.
  tw->random().queue(1);
  load(crossingScene(true, {{"myMesh", "@Crossing/Train/Body#MeshView"},
                            {"vehicleMat", Json::array({"material:Red", "material:Green"})}}));
  EXPECT_EQ(train().findInChildren<MeshView>()->material()->name, "Green");
  tw->random().queue(0);
  // The train starts at x = -30 and drives east, so a smaller x can only mean it is back at the
  // start point, x = -38. The 0.2 allowed below covers one frame of driving, 40 / 300 = 0.13.
  ASSERT_TRUE(stepUntil([&] { return train().transform().localPosition().x < -30.0f; }, 2000));
  EXPECT_TRUE(train().activeSelf());
  EXPECT_LT(distance(train().transform().localPosition(), {-38, 0.5f, 4}), 0.2f) << "the left start, on its own line";
  EXPECT_LT(angleBetween(train().transform().localRotation(), Quat::euler(0, 90, 0)), 0.1f);
  EXPECT_EQ(train().findInChildren<MeshView>()->material()->name, "Green");
  EXPECT_EQ(tw->random().queued(), 1u);
}

TEST_F(TrainTest, AMissingStartPointIsTheTrainsParentsOrigin) {
  Json objects = crossingScene(false);
  objects[2]["components"][0].erase("RightStartPoint");
  load(objects);
  auto x = [&] { return train().transform().localPosition().x; };
  // The two waits need this order. The train starts at x = 30, where x > -5 already holds, so it
  // must first be seen far in the west; after that only the jump to the origin can satisfy the
  // second wait.
  ASSERT_TRUE(stepUntil([&] { return x() < -30.0f; }));
  ASSERT_TRUE(stepUntil([&] { return x() > -5.0f; }));
  EXPECT_LT(distance(train().transform().localPosition(), {0, 0, 4}), 0.2f);
}

TEST_F(TrainTest, ThePlayersTouchStopsItDeadForGoodWithItsHorn) {
  load(crossingScene(true));
  tw.step(10);
  touch();
  EXPECT_TRUE(component().isFall);
  EXPECT_FALSE(component().enabled());
  EXPECT_EQ(train().get<RigidBody>()->freezePosition, AxisLocks::all());
  EXPECT_EQ(train().get<RigidBody>()->freezeRotation, AxisLocks::all());
  EXPECT_TRUE(train().get<AudioSource>()->mute);
  EXPECT_EQ(horns(), 1);
  const Vec3 at = train().transform().position();
  tw.stepSeconds(3);
  EXPECT_EQ(train().transform().position(), at) << "nothing restarts it";
}

TEST_F(TrainTest, WithTheSoundOffTheTouchedTrainIsSilent) {
  GameManager::of(tw.world()).isSoundOn = false;
  load(crossingScene(true));
  touch();
  EXPECT_TRUE(component().isFall);
  EXPECT_EQ(horns(), 0);
}

TEST_F(TrainTest, ATouchAfterGameOverChangesNothing) {
  load(crossingScene(true));
  // Set after load() and with no step before the touch, so it is the collision handler itself that
  // has to check the flag.
  GameManager::of(tw.world()).isGameOver = true;
  touch();
  EXPECT_FALSE(component().isFall);
  EXPECT_EQ(horns(), 0);
}

class TrainHalt : public TrainTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TrainHalt, AfterTheLevelEndsTheTrainStandsSilentEveryFrame) {
  load(crossingScene(true));
  tw.step(10);
  (GetParam() ? GameManager::of(tw.world()).isGameOver : GameManager::of(tw.world()).isGameComplete) = true;
  // One frame is allowed for the train to notice the flag before its position is recorded.
  tw.step();
  const Vec3 at = train().transform().position();
  EXPECT_TRUE(train().get<AudioSource>()->mute);
  // Unmuted by hand to show that the mute is applied again on later frames, not just once when the
  // level ends.
  train().get<AudioSource>()->setMute(false);
  tw.stepSeconds(0.5);
  EXPECT_EQ(train().transform().position(), at);
  EXPECT_TRUE(train().get<AudioSource>()->mute);
}

INSTANTIATE_TEST_SUITE_P(OverAndComplete, TrainHalt, ::testing::Bool());

TEST_F(TrainTest, ATrainWithoutACrossingSwitchesOffForGoodAtTheEnd) {
  Json objects = crossingScene(true);
  Json& crossing = objects[2];
  // Removes the manager but keeps the train, the signal and the zones as children.
  crossing["components"] = Json::array();
  load(objects);
  // No manager sets the speed here, so the train would crawl at 1. At 40 it can cover 100 units in
  // 2.5 s, more than the 75 from its start to the east wall.
  component().Speed = 40;
  auto& anim = *signal().get<AnimationController>();
  tw.stepSeconds(2.5);
  EXPECT_FALSE(train().activeSelf());
  EXPECT_EQ(anim.plays(), 0) << "the zones do nothing without a crossing";
  tw.stepSeconds(1);
  EXPECT_FALSE(train().activeSelf());
}

TEST_F(TrainTest, ACrossingWithoutItsTrainOrSignalSaysSoAndCarriesOn) {
  Json objects = crossingScene(true);
  objects[2]["components"][0].erase("train");
  objects[2]["components"][0].erase("Crossing");
  load(objects);
  EXPECT_TRUE(tw.log().contains("has no train"));
  EXPECT_TRUE(tw.log().contains("has no crossing signal"));
  // With both references empty, raising or lowering the signal and restarting the train have
  // nothing to act on and must return without harm.
  auto& manager = *tw->find("Crossing")->get<TrainManager>();
  manager.AlertOn();
  manager.AlertOff();
  manager.reAliveTrain(true, 0);
  tw.step();
}

TEST_F(TrainTest, BodyColoursWithoutAMeshAreReported) {
  // Colours are given but myMesh is not. The Body child does have a MeshView, yet the train does
  // not look for it; it logs the problem and still finishes its set-up, as the tag shows.
  load(crossingScene(true, {{"vehicleMat", Json::array({"material:Red"})}}));
  EXPECT_TRUE(tw.log().contains("no mesh to paint"));
  EXPECT_EQ(train().tag, "Vehicle");
}

}  // namespace
