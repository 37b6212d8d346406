/*
 * Checks a queue of delayed callbacks that counts unscaled time and runs them by due time, then by
 * posting order. The fixture steps the world before advancing the queue, because the queue uses
 * the world's clock to recognise the frame in which something was posted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "sdk/common/EventQueue.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::sdk;

namespace {

// The queue as the frame loop drives it: once a frame, after the world's clock moved.
class EventQueueTest : public ::testing::Test {
 protected:
  void frame() {
    tw.step();
    queue.advance(tw->time().unscaledDelta());
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  test::TestWorld tw;  // 1/300 s a frame
  EventQueue queue{tw->time()};
  std::vector<std::string> got;
};

TEST_F(EventQueueTest, DueOrderThenPostingOrderAndNeverInThePostingFrame) {
  queue.post(0.02, [&] { got.push_back("late"); });
  queue.post(0.01, [&] { got.push_back("early"); });
  queue.post(0.01, [&] { got.push_back("early too"); });
  queue.post(0, [&] {
    got.push_back("now");
    // Even with no delay, a callback posted from a running one waits for the next frame, so a
    // chain of them can't loop within one advance().
    queue.post(0, [&] { got.push_back("posted while running"); });
  });
  queue.advance(1.0);  // the frame they were posted in: nothing counts yet
  EXPECT_TRUE(got.empty());

  frame();
  EXPECT_EQ(got, std::vector<std::string>{"now"});
  frame();
  EXPECT_EQ(got.back(), "posted while running");
  frames(1);  // 3 frames = 0.01 s
  EXPECT_EQ(got, (std::vector<std::string>{"now", "posted while running", "early", "early too"}));
  // Five frames are 5/300 s, just short of the 0.02 s that "late" waits for.
  frames(2);
  EXPECT_EQ(got.size(), 4u);
  frame();  // 6 frames = 0.02 s
  EXPECT_EQ(got.back(), "late");
  EXPECT_TRUE(queue.empty());
}

TEST_F(EventQueueTest, RealTimeCountsWhileTheGameIsPaused) {
  // A scale of 0 stops game time only; frame() passes the unscaled delta, so the second still runs
  // down.
  tw->time().setScale(0);
  queue.post(1.0, [&] { got.push_back("answer"); });
  frames(299);
  EXPECT_TRUE(got.empty());
  frame();
  EXPECT_EQ(got, std::vector<std::string>{"answer"}) << "exactly 300 frames of 1/300 s";
}

TEST_F(EventQueueTest, CancelAndFlush) {
  // Only the addresses serve as tags; the values are never read.
  int tagA = 0, tagB = 0;
  queue.post(
      5, [&] { got.push_back("a"); }, &tagA);
  queue.post(
      9, [&] { got.push_back("b"); }, &tagB);
  queue.post(1, [&] {
    got.push_back("c");
    queue.post(0, [&] { got.push_back("after flush"); });
  });
  queue.cancel(&tagA);
  queue.flush();
  EXPECT_EQ(got, (std::vector<std::string>{"c", "b"})) << "in due order, whatever the delay";
  // The flush runs what was waiting when it began: "c" due at 1 s, then "b" at 9 s. The callback
  // that "c" posts stays queued, which is the one left here.
  EXPECT_EQ(queue.size(), 1u) << "what the flush posted waits for the frame loop";
}

}  // namespace
