/*
 * Runs a single gate with a two-state controller and measures how long it stays open or closed.
 * The gate draws a whole number of seconds for each phase and flips when that time has passed,
 * setting the controller's isOpen flag. Draws queued before load decide the first phases, because
 * the first one is taken while load runs its frame.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/AnimationController.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/hazards/FatakScript.h"
#include "game/hazards/HazardScene.h"

using namespace hd;
using namespace hd::test;

namespace {

class GateTest : public ::testing::Test {
 protected:
  void load(int minNo, int maxNo) {
    writeScene(
        tw, "gate",
        Json::array({{{"name", "Gate"},
                      {"components",
                       Json::array({{{"type", "FatakScript"}, {"minNo", minNo}, {"maxNo", maxNo}},
                                    {{"type", "AnimationController"},
                                     {"initial", "Open"},
                                     {"states", Json::array({{{"name", "Open"}}, {{"name", "Shut"}}})},
                                     {"transitions",
                                      Json::array({{{"bool", "isOpen"}, {"value", true}, {"to", "Open"}},
                                                   {{"bool", "isOpen"}, {"value", false}, {"to", "Shut"}}})}}})}}}));
    tw.load("gate");
    tw.step();
    start = tw->time().now();
  }
  FatakScript& gate() { return *tw->find("Gate")->get<FatakScript>(); }
  AnimationController& anim() { return *tw->find("Gate")->get<AnimationController>(); }
  // Game seconds until the gate next changes, stepping frame by frame.
  double nextPhase() {
    // A gate that never changes ends the loop after 3000 frames, about 10 s at the default step,
    // and the time returned then fails the caller's check.
    const bool was = gate().open();
    const double from = tw->time().now();
    for (int i = 0; i < 3000 && gate().open() == was; ++i) tw.step();
    return tw->time().now() - from;
  }
  TestWorld tw;
  double start = 0;
};

TEST_F(GateTest, StartsClosedAndTheFirstChangeOpensIt) {
  // The first draw keeps the gate closed for 3 s, the second keeps it open for 2 s.
  tw->random().queue(3);
  tw->random().queue(2);  // drawn the moment the first phase ends
  load(2, 5);
  EXPECT_FALSE(gate().open());
  EXPECT_EQ(anim().currentState(), "Open") << "whatever the controller shows, the gate counts as closed";
  EXPECT_NEAR(nextPhase(), 3.0, 0.01);
  EXPECT_TRUE(gate().open());
  EXPECT_TRUE(anim().getBool("isOpen"));
  EXPECT_NEAR(nextPhase(), 2.0, 0.01);
  EXPECT_FALSE(anim().getBool("isOpen"));
  EXPECT_EQ(anim().currentState(), "Shut");
}

TEST_F(GateTest, TwoToFiveHoldsEachStateTwoThreeOrFourWholeSeconds) {
  // Forty phases of about 3 s are some 120 s of game time, so a coarser step keeps the frame count
  // near 6000. A phase can overrun by a frame, which the 0.03 tolerance below allows for.
  tw->setFixedDelta(0.02f);
  load(2, 5);
  std::set<int> seen;
  for (int i = 0; i < 40; ++i) {
    const double phase = nextPhase();
    const int whole = static_cast<int>(std::lround(phase));
    EXPECT_NEAR(phase, whole, 0.03);
    seen.insert(whole);
  }
  // The upper bound is left out when the bounds differ, so 5 must not appear.
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
}

TEST_F(GateTest, EqualBoundsGiveThatPhaseEveryTime) {
  load(1, 1);
  EXPECT_NEAR(nextPhase(), 1.0, 0.01);
  EXPECT_NEAR(nextPhase(), 1.0, 0.01);
}

TEST_F(GateTest, ThePauseHoldsTheGate) {
  tw->random().queue(2);
  load(2, 5);
  tw->time().setScale(0);
  // Five paused seconds outlast the 2 s phase, so a gate that ignored the time scale would have
  // opened by now.
  tw.stepSeconds(5);
  EXPECT_FALSE(gate().open());
  tw->time().setScale(1);
  tw.stepSeconds(2.01);
  EXPECT_TRUE(gate().open());
}

}  // namespace
