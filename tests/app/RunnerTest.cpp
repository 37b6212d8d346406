/*
 * Drives the run loop over a small scene with one play button and checks who is told what, and
 * when. In a frame the input source is asked first and may end the run; otherwise the world steps
 * and the sink hears of it, while observers are told of holds and presses. Frames count from 1,
 * and a frame limit or the source decides where the run stops.
 */
#include <gtest/gtest.h>

#include "app/run/Runner.h"
#include "app/run/ScriptedHold.h"
#include "engine/ui/Button.h"
#include "support/TestWorld.h"

namespace hd {
namespace {

// Keeps the number of the latest frame, which equals the count of steps because numbering starts
// at 1.
struct Counting : FrameSink {
  int stepped = 0;
  void afterStep(const FrameContext& ctx) override { stepped = ctx.frame; }
};

struct Seen : FrameObserver {
  std::string holds;
  std::vector<std::pair<int, std::string>> presses;
  void onHold(int, bool held) override { holds += held ? '1' : '0'; }
  void onPress(int frame, const std::string& op) override { presses.emplace_back(frame, op); }
};

class RunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.write("scenes/main.json", R"({"objects": [{"name": "Play", "components": [{"type": "Button"}]}]})");
    tw.load("main");
    Button* play = tw.world().find("Play")->get<Button>();
    // The named entry supplies the operation that observers are told of, while the listener counts
    // real clicks, so a press that is reported but not carried out would show.
    play->onClick.push_back({Ref<Component>(play), "btnPlay"});
    play->addListener([this] { ++clicks; });
  }
  test::TestWorld tw;
  int clicks = 0;
};

TEST_F(RunnerTest, TheScriptHoldsItsFramesAndPlayIsPressedOnceAfterTheFirst) {
  // Holds frames 2 to 3, both included, which gives 01100 over the five frames.
  ScriptedHold script(2, 3);
  Counting sink;
  Seen seen;
  Runner runner(tw.world(), script, sink, {5, true});
  runner.observe(seen);
  EXPECT_EQ(runner.run(), 0);
  EXPECT_EQ(sink.stepped, 5);
  EXPECT_EQ(seen.holds, "01100") << "the observers see the hold set for each frame";
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(seen.presses, (std::vector<std::pair<int, std::string>>{{1, "btnPlay"}}));
  EXPECT_FALSE(runner.frame()) << "a finished run steps no more";
  EXPECT_EQ(runner.frames(), 5);
}

TEST_F(RunnerTest, ASourceThatEndsBeforeAFrameKeepsItUnstepped) {
  // Refuses frame 3, so the run ends with two frames stepped and the third neither counted nor
  // passed to the sink.
  struct TwoFrames : InputSource {
    bool beforeStep(const FrameContext& ctx) override { return ctx.frame <= 2; }
  } source;
  Counting sink;
  Runner runner(tw.world(), source, sink);
  runner.run();
  EXPECT_EQ(runner.frames(), 2);
  EXPECT_EQ(sink.stepped, 2);
  EXPECT_EQ(clicks, 0) << "play is pressed only when asked";
}

TEST_F(RunnerTest, NoPlayButtonToPressIsAWarningNotAnEnd) {
  tw.world().find("Play")->get<Button>()->interactable = false;
  ScriptedHold script(0, -1);
  Counting sink;
  Runner runner(tw.world(), script, sink, {3, true});
  runner.run();
  EXPECT_EQ(sink.stepped, 3);
  EXPECT_TRUE(tw.log().contains("no play button to press"));
}

}  // namespace
}  // namespace hd
