// The update loops visit only components with the hook, yet every component that has
// one hears it each frame, in creation order, however the others come and go.
#include <gtest/gtest.h>

#include <string>

#include "support/TestWorld.h"

namespace hd {
namespace {

struct Updates : Component {
  explicit Updates(std::string* into, char mark) : trace(into), name(mark) {}
  void onUpdate() override { *trace += name; }
  std::string* trace;
  char name;
};
struct AfterUpdates : Component {
  explicit AfterUpdates(std::string* into) : trace(into) {}
  void onAfterUpdate() override { *trace += '.'; }
  std::string* trace;
};
struct Silent : Component {};

TEST(UpdateList, HooksKeepTheirOrderWhileComponentsWithoutComeAndGo) {
  test::TestWorld tw;
  std::string trace;
  Entity& e = tw->createEntity("E");
  e.add<Silent>();
  e.add<Updates>(&trace, 'a');
  Silent& gone = e.add<Silent>();
  e.add<AfterUpdates>(&trace);
  Updates& b = e.add<Updates>(&trace, 'b');
  tw.step();
  tw.step();
  EXPECT_EQ(trace, "ab.ab.");

  trace.clear();
  tw->destroy(gone);
  e.add<Silent>();
  e.add<Updates>(&trace, 'c');  // made last: heard last
  b.setEnabled(false);
  tw.step();
  b.setEnabled(true);
  tw.step();
  tw.step();
  EXPECT_EQ(trace, "ac.abc.abc.");
}

}  // namespace
}  // namespace hd
