// The hazard levels played as a player would: a hold-and-release schedule that wins
// each of them, and holding all the way, which does not.
#include <gtest/gtest.h>

#include <functional>

#include "engine/anim/AnimationController.h"
#include "engine/core/Random.h"
#include "game/hazards/AircraftMoving.h"
#include "game/hazards/FatakScript.h"
#include "game/hazards/LaneManager.h"
#include "game/hazards/Train.h"
#include "game/hazards/TrainManager.h"
#include "game/hazards/VehicleMovement.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

constexpr int kTwoLaneRoad = 4, kRailCrossing = 5, kAirfield = 6, kHornsAndGate = 7;

struct Leg {
  bool hold;
  int frames;
};

// Plays `legs` frame by frame (300 frames a second), calling `watch` after each frame.
void drive(
    GameScene& g, std::initializer_list<Leg> legs, const std::function<void()>& watch = [] {}) {
  for (const Leg& leg : legs)
    for (int i = 0;
         i < leg.frames && !GameManager::of(g.world()).isGameOver && !GameManager::of(g.world()).isGameComplete; ++i) {
      leg.hold ? g.hold(1) : g.release(1);
      watch();
    }
}

template <typename T>
std::vector<T*> inLevel(GameScene& g) {
  std::vector<T*> out;
  g.flow().currentLevel()->findAllInChildren<T>(out, true);
  return out;
}

TEST(HazardLevels, TwoLaneRoadWaitsForAGapOnEachRoad) {
  GameScene g(kTwoLaneRoad);
  g.pressPlay();
  // Up to the first road, wait for the gap in both lanes, across; wait at the side road
  // for its winding car to pass, across, and on to the finish.
  drive(g, {{true, 140}, {false, 150}, {true, 240}, {false, 450}});
  ASSERT_FALSE(GameManager::of(g.world()).isGameOver);
  EXPECT_GT(g.carPosition().z, 120.0f);
  EXPECT_LT(g.carPosition().z, 128.0f) << "waiting before the side road";
  g.holdUntilOutcome();
  EXPECT_TRUE(GameManager::of(g.world()).isGameComplete);
  EXPECT_FALSE(GameManager::of(g.world()).isGameOver);

  // Meanwhile the lanes have recycled: the cars that waited first in their pools drive.
  for (LaneManager* lane : inLevel<LaneManager>(g)) {
    ASSERT_FALSE(lane->CarPoolObjects.empty());
    EXPECT_TRUE(lane->CarPoolObjects.front()->activeSelf()) << lane->entity().name;
  }
}

TEST(HazardLevels, RailCrossingWaitsForEachTrain) {
  GameScene g(kRailCrossing);
  g.pressPlay();
  bool alerted = false;
  auto tracks = inLevel<TrainManager>(g);
  ASSERT_EQ(tracks.size(), 2u);
  drive(g, {{true, 170}, {false, 280}, {true, 240}, {false, 500}},
        [&] { alerted |= tracks[0]->Crossing->get<AnimationController>()->currentState() == "CrossingAlert"; });
  ASSERT_FALSE(GameManager::of(g.world()).isGameOver);
  EXPECT_TRUE(alerted) << "the first train raised its crossing's alert while the car waited";
  g.holdUntilOutcome();
  EXPECT_TRUE(GameManager::of(g.world()).isGameComplete);
  EXPECT_FALSE(GameManager::of(g.world()).isGameOver);
}

class AirfieldLevel : public ::testing::TestWithParam<int> {};

TEST_P(AirfieldLevel, WaitingForTheAircraftWinsFromEitherTakeOffPoint) {
  GameScene g(kAirfield);
  g.world().random().queue(GetParam());  // the take-off point
  g.pressPlay();
  drive(g, {{true, 330}, {false, 270}});
  ASSERT_FALSE(GameManager::of(g.world()).isGameOver);
  auto planes = g.world().findAll<AircraftMoving>();
  ASSERT_EQ(planes.size(), 1u);
  EXPECT_EQ(planes[0]->transform().forward().x > 0, GetParam() == 0) << "took off from the drawn end";
  g.holdUntilOutcome();
  EXPECT_TRUE(GameManager::of(g.world()).isGameComplete);
  EXPECT_FALSE(GameManager::of(g.world()).isGameOver);
}

TEST_P(AirfieldLevel, HoldingAllTheWayMeetsTheAircraft) {
  GameScene g(kAirfield);
  g.world().random().queue(GetParam());
  g.pressPlay();
  g.holdUntilOutcome();
  EXPECT_TRUE(GameManager::of(g.world()).isGameOver);
}

INSTANTIATE_TEST_SUITE_P(BothEnds, AirfieldLevel, ::testing::Values(0, 1));

TEST(HazardLevels, HornsAndGateHonkAtTheCrossingAndOpenInTheirOwnTime) {
  GameScene g(kHornsAndGate);
  g.pressPlay();
  int horns = 0;
  auto countHorns = [&] {
    horns = std::max(horns, g.soundsPlaying("horn1") + g.soundsPlaying("horn2") + g.soundsPlaying("horn3"));
  };
  drive(g, {{true, 170}, {false, 250}, {true, 240}}, countHorns);
  ASSERT_FALSE(GameManager::of(g.world()).isGameOver);
  EXPECT_GT(horns, 0) << "the lane cars honk as they near the crossing";

  // At the gate, a player waits until it stands open; any phase lasts two seconds at
  // least, so there is time to pass.
  auto gates = inLevel<FatakScript>(g);
  ASSERT_EQ(gates.size(), 1u);
  auto& anim = *gates[0]->get<AnimationController>();
  int waited = 0;
  while (!(anim.currentState() == "Open" && anim.stateTime() >= 0.6f) && waited++ < 3000) g.release(1);
  ASSERT_FALSE(GameManager::of(g.world()).isGameOver);
  g.holdUntilOutcome();
  EXPECT_TRUE(GameManager::of(g.world()).isGameComplete);
  EXPECT_FALSE(GameManager::of(g.world()).isGameOver);
}

TEST(HazardLevels, DrivingIntoTheClosedGateFails) {
  GameScene g(kHornsAndGate);
  g.pressPlay();
  drive(g, {{true, 170}, {false, 250}, {true, 240}});
  ASSERT_FALSE(GameManager::of(g.world()).isGameOver);
  auto& gate = *inLevel<FatakScript>(g)[0];
  auto& anim = *gate.get<AnimationController>();
  // Wait for the arm to be down: closed from the start, or closed again after opening.
  int waited = 0;
  while (!(!gate.open() && (anim.currentState() == "Closed" || anim.stateTime() >= 0.6f)) && waited++ < 3000)
    g.release(1);
  g.holdUntilOutcome(1.5);
  EXPECT_TRUE(GameManager::of(g.world()).isGameOver);
  EXPECT_GT(g.carPosition().z, 150.0f) << "at the gate, not on the road";
}

class HoldingAllTheWay : public ::testing::TestWithParam<int> {};

TEST_P(HoldingAllTheWay, FailsTheLevel) {
  GameScene g(GetParam());
  g.pressPlay();
  g.holdUntilOutcome();
  EXPECT_TRUE(GameManager::of(g.world()).isGameOver);
  EXPECT_FALSE(GameManager::of(g.world()).isGameComplete);
}

INSTANTIATE_TEST_SUITE_P(HazardLevels, HoldingAllTheWay, ::testing::Values(kTwoLaneRoad, kRailCrossing, kHornsAndGate));

// The player's crash reaction runs first for its touch, so the vehicle it hits neither
// tips over nor sounds a horn; the level being over stops it all the same.
// The hazard hears the touch before the car's crash ends the level, so what the player
// runs into reacts as its own rules say: a lane car tips over, a train stops and sounds
// its horn.
TEST(HazardLevels, WhatThePlayerRunsIntoReactsBeforeTheLevelEnds) {
  {
    GameScene g(kTwoLaneRoad);
    g.pressPlay();
    g.holdUntilOutcome();
    ASSERT_TRUE(GameManager::of(g.world()).isGameOver);
    int fallen = 0;
    for (auto* car : inLevel<VehicleMovement>(g)) fallen += car->isFall;
    EXPECT_EQ(fallen, 1);
  }
  {
    GameScene g(kRailCrossing);
    g.pressPlay();
    g.holdUntilOutcome();
    ASSERT_TRUE(GameManager::of(g.world()).isGameOver);
    EXPECT_EQ(g.soundsPlaying("trainhorn"), 1);
    auto trains = inLevel<Train>(g);
    std::vector<Vec3> at;
    for (auto* t : trains) at.push_back(t->transform().position());
    g.release(100);
    for (std::size_t i = 0; i < trains.size(); ++i) EXPECT_EQ(trains[i]->transform().position(), at[i]) << "stopped";
  }
}

}  // namespace
