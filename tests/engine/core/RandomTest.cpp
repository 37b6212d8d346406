#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace hd;

TEST(Random, IntRangeExcludesTheTopAndReachesEveryOtherValue) {
  Random::seed(1);
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::intRange(2, 5);
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    seen.insert(v);
  }
  EXPECT_EQ(seen, (std::set<int>{2, 3, 4}));
  EXPECT_EQ(Random::intRange(3, 3), 3) << "an empty range gives its minimum";
}

TEST(Random, FloatRangeIncludesBothEndsAndStaysInside) {
  Random::seed(2);
  for (int i = 0; i < 10000; ++i) {
    const float v = Random::floatRange(-1.0f, 1.0f);
    ASSERT_GE(v, -1.0f);
    ASSERT_LE(v, 1.0f);
    const float u = Random::unit();
    ASSERT_GE(u, 0.0f);
    ASSERT_LE(u, 1.0f);
  }
  for (int i = 0; i < 1000; ++i) ASSERT_LE(Random::inUnitSphere().length(), 1.0f);
}

TEST(Random, QueuedDrawsComeFirstAndSeedsRepeat) {
  Random::seed(3);
  Random::queue(0.65);
  Random::queue(4);
  EXPECT_FLOAT_EQ(Random::unit(), 0.65f);
  EXPECT_EQ(Random::intRange(0, 10), 4);
  EXPECT_EQ(Random::queued(), 0u);
  Random::seed(42);
  const int a = Random::intRange(0, 1000000);
  Random::seed(42);
  EXPECT_EQ(Random::intRange(0, 1000000), a);
}
