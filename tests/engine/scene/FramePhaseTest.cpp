/*
 * Checks the order in which a world steps its frame systems: by phase first, then by order number
 * within a phase. Each Tracer appends its letter to a string shared by the whole test, so one
 * string compare shows the full sequence.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/TestWorld.h"

namespace hd {
namespace {

struct Tracer : FrameSystem {
  Tracer(std::string called, std::string& into) : name(std::move(called)), trace(into) {}
  void step(float) override {
    trace += name;
    if (then) then();
  }
  std::string name;
  std::string& trace;
  std::function<void()> then;
};

TEST(FramePhase, ServicesStepAfterTheTweensByTheirOrderWhicheverWasAddedFirst) {
  test::TestWorld tw;
  std::string trace;
  // The services arrive as c with 2, a with 0 and b with 0: the numbers put c last, and the tie
  // between a and b keeps the order of adding.
  tw->addSystem(FramePhase::Services, std::make_unique<Tracer>("c", trace), 2);
  tw->addSystem(FramePhase::Render, std::make_unique<Tracer>("R", trace));
  tw->addSystem(FramePhase::Services, std::make_unique<Tracer>("a", trace), 0);
  tw->addSystem(FramePhase::Tweens, std::make_unique<Tracer>("T", trace));
  tw->addSystem(FramePhase::Services, std::make_unique<Tracer>("b", trace), 0);
  tw.step();
  EXPECT_EQ(trace, "TabcR");
}

TEST(FramePhase, AModuleAddedWhileItsPhaseStepsStepsOnceInThatFrame) {
  test::TestWorld tw;
  std::string trace;
  auto first = std::make_unique<Tracer>("b", trace);
  World& world = tw.world();
  bool added = false;
  first->then = [&] {
    // b steps in both frames; without this guard the second one would add another a.
    if (added) return;
    added = true;
    world.addSystem(FramePhase::Services, std::make_unique<Tracer>("a", trace), 0);
  };
  tw->addSystem(FramePhase::Services, std::move(first), 1);
  tw.step();
  EXPECT_EQ(trace, "ba");
  trace.clear();
  tw.step();
  EXPECT_EQ(trace, "ab");
}

}  // namespace
}  // namespace hd
