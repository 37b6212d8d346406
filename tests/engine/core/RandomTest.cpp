/*
 * Draws from a Random under fixed seeds and checks the bounds of its int, float and sphere draws,
 * then that queued values are handed out ahead of generated ones and that seeding again restarts
 * the same sequence.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"

using namespace hd;

TEST(Random, IntRangeExcludesTheTopAndReachesEveryOtherValue) {
  Random random;
  random.seed(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = random.intRange(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  EXPECT_EQ(random.intRange(3, 3), 3) << "an empty range gives its minimum";
}

TEST(Random, FloatRangeIncludesBothEndsAndStaysInside) {
  Random random;
  random.seed(2);
  for (int i = 0; i < 10000; ++i) {
    const float v = random.floatRange(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
    const float u = random.unit();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  for (int i = 0; i < 1000; ++i) ASSERT_LE(random.inUnitSphere().length(), 1.0f);
}

TEST(Random, QueuedDrawsComeFirstAndSeedsRepeat) {
  Random random;
  random.seed(3);
  // Queued values come out in the order they went in and are the results themselves, not fractions
  // to scale: 4 comes back as 4 from the range 0 to 10.
  random.queue(0.65);
  random.queue(4);
  EXPECT_FLOAT_EQ(random.unit(), 0.65f);
  EXPECT_EQ(random.intRange(0, 10), 4);
  EXPECT_EQ(random.queued(), 0u);
  random.seed(42);
  const int a = random.intRange(0, 1000000);
  random.seed(42);
  EXPECT_EQ(random.intRange(0, 1000000), a);
}
