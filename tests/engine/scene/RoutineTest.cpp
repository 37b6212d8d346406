/*
 * Checks the waits inside a component's routine and the delayed calls made by operation name,
 * counted in frames of 1/300 s. The fixture creates one entity with a Waiter, whose steps list
 * shows how far its routine or delayed call has come. A time scale of 0 holds game time still
 * while real time and frames go on, which tells the kinds of wait apart.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

class Waiter : public Component {
 public:
  std::vector<std::string> steps;
  Routine Run() {
    steps.push_back("begin");
    co_await waitSeconds(1.0);
    steps.push_back("game");
    co_await waitRealSeconds(0.5);
    steps.push_back("real");
    co_await nextFrame();
    steps.push_back("next");
  }
  void Mark() { steps.push_back("called"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbes();
    // callLater finds its operation by name, so Mark has to be registered; Run is started directly
    // and needs no entry.
    Registry::global().add<Waiter>("Waiter").op("Mark", &Waiter::Mark);
    waiter = &tw->createEntity("W").add<Waiter>();
  }
  TestWorld tw;
  Waiter* waiter = nullptr;
};

TEST_F(RoutineTest, WaitsRunOnGameTimeRealTimeAndFrames) {
  waiter->startRoutine(waiter->Run());
  EXPECT_EQ(waiter->steps, std::vector<std::string>{"begin"}) << "runs at once up to its first wait";
  tw.step(299);
  EXPECT_EQ(waiter->steps.size(), 1u);
  tw.step();
  EXPECT_EQ(waiter->steps.back(), "game") << "after exactly 300 frames of 1/300 s";
  tw->time().setScale(0);
  // Half a second is 150 frames: 149 must not be enough, and the next one must be.
  tw.step(149);
  EXPECT_EQ(waiter->steps.back(), "game");
  tw.step();
  EXPECT_EQ(waiter->steps.back(), "real") << "real time passes while the game is paused";
  tw.step();
  EXPECT_EQ(waiter->steps.back(), "next");
  EXPECT_EQ(tw->routineCount(), 0u);
}

TEST_F(RoutineTest, GameTimeWaitsStandStillAtScaleZero) {
  waiter->startRoutine(waiter->Run());
  tw->time().setScale(0);
  tw.step(1000);
  EXPECT_EQ(waiter->steps.size(), 1u);
  tw->time().setScale(1);
  tw.step(300);
  EXPECT_EQ(waiter->steps.back(), "game");
}

TEST_F(RoutineTest, CallLaterRunsTheOperationAfterTheDelayOfGameTime) {
  waiter->callLater("Mark", 0.2f);
  // 0.2 s is 60 frames. 59 pass here, the 100 at scale 0 do not count, and the single step after
  // them is the 60th.
  tw.step(59);
  EXPECT_TRUE(waiter->steps.empty());
  tw->time().setScale(0);
  tw.step(100);
  EXPECT_TRUE(waiter->steps.empty());
  tw->time().setScale(1);
  tw.step();
  EXPECT_EQ(waiter->steps, std::vector<std::string>{"called"});
  tw.step(100);
  EXPECT_EQ(waiter->steps.size(), 1u) << "once";
}

TEST_F(RoutineTest, UnknownOperationIsLoggedAndIgnored) {
  waiter->callLater("NoSuchThing", 0.1f);
  // Checked before any frame has run: the name is looked up when the call is made, not when it
  // falls due.
  EXPECT_TRUE(tw.log().contains("NoSuchThing"));
  tw.step(100);
  EXPECT_TRUE(waiter->steps.empty());
}

TEST_F(RoutineTest, RoutinesAndCallsDieWithTheirComponentAndRoutinesWithDeactivation) {
  waiter->startRoutine(waiter->Run());
  waiter->callLater("Mark", 0.1f);
  // The raw waiter pointer is not cleared when the component goes, so only this Ref may be asked
  // afterwards.
  Ref<Waiter> ref = waiter;
  tw->destroy(*waiter);
  tw.step(400);
  EXPECT_FALSE(ref);
  EXPECT_EQ(tw->routineCount(), 0u);

  Waiter& other = tw->createEntity("X").add<Waiter>();
  other.startRoutine(other.Run());
  // Switching off and on again without a frame in between already ends the routine. The 400 frames
  // below would otherwise cover the 300 its first wait needs.
  other.entity().setActive(false);
  other.entity().setActive(true);
  tw.step(400);
  EXPECT_EQ(other.steps, std::vector<std::string>{"begin"});
}

}  // namespace
