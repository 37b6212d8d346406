/*
 * Checks that a world makes a service on first use, hands back the same one after a scene change,
 * and shares none with another world.
 */
#include <gtest/gtest.h>

#include "support/TestWorld.h"

namespace hd {
namespace {

struct Counter {
  int value = 0;
};

struct NeedsWorld {
  // Counter has no such constructor, so the two types cover services made with and without the
  // world.
  explicit NeedsWorld(World& w) : world(&w) {}
  World* world;
};

TEST(WorldService, OneOfEachTypePerWorldKeptAcrossScenesAndFreshInANewWorld) {
  {
    test::TestWorld tw;
    tw.write("scenes/a.json", R"({"objects": []})");
    tw.write("scenes/b.json", R"({"objects": []})");
    tw.load("a");
    // Looking for a service must not create it; service() on the next line does.
    EXPECT_EQ(tw->findService<Counter>(), nullptr);
    tw->service<Counter>().value = 7;
    EXPECT_EQ(tw->service<NeedsWorld>().world, &tw.world());
    tw->loadScene("b");
    tw.step();
    EXPECT_EQ(tw->service<Counter>().value, 7);
  }
  test::TestWorld fresh;
  EXPECT_EQ(fresh->service<Counter>().value, 0);
}

}  // namespace
}  // namespace hd
