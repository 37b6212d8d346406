#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/common/Event.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::sdk;

namespace {

std::vector<std::string> heard;

class Ears : public Component {
 public:
  std::string name;
  void left(int v) { heard.push_back(name + ".left " + std::to_string(v)); }
  void right(int v) { heard.push_back(name + ".right " + std::to_string(v)); }
};

// A subclass subscribes its base's methods through itself.
class LoudEars : public Ears {};

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { heard.clear(); }
  Ears& ears(const std::string& name) {
    auto& e = tw->createEntity(name).add<Ears>();
    e.name = name;
    return e;
  }
  test::TestWorld tw;
  Event<int> event;
};

TEST_F(EventTest, UnsubscribeDropsExactlyThatComponentAndMethod) {
  Ears& a = ears("a");
  Ears& b = ears("b");
  event.subscribe(a, &Ears::left);
  event.subscribe(a, &Ears::right);
  event.subscribe(b, &Ears::left);
  event.subscribe(a, &Ears::left);  // twice, as a component enabled twice without a disable would

  event.unsubscribe(a, &Ears::left);
  event.emit(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"a.right 1", "b.left 1"})) << "in subscription order";
  EXPECT_EQ(event.count(a, &Ears::left), 0u);
  EXPECT_EQ(event.count(a, &Ears::right), 1u);

  event.unsubscribe(b, &Ears::right);  // never subscribed: changes nothing
  event.unsubscribeAll(a);
  heard.clear();
  event.emit(2);
  EXPECT_EQ(heard, std::vector<std::string>{"b.left 2"});
}

TEST_F(EventTest, BaseClassMethodsSubscribeThroughTheSubclass) {
  auto& loud = tw->createEntity("loud").add<LoudEars>();
  loud.name = "loud";
  event.subscribe(loud, &Ears::left);
  event.emit(3);
  event.unsubscribe(loud, &Ears::left);
  event.emit(4);
  EXPECT_EQ(heard, std::vector<std::string>{"loud.left 3"});
}

TEST_F(EventTest, DestroyedOwnerIsNeverCalledBack) {
  Ears& a = ears("a");
  Ears& b = ears("b");
  event.subscribe(a, &Ears::left);
  event.subscribe(Handler<int>(a, [](int v) { heard.push_back("a.lambda " + std::to_string(v)); }));
  event.subscribe(b, &Ears::left);

  tw->destroy(a);
  event.emit(1);  // a is on its way out: the rest of this frame counts it as gone
  tw.step();      // now it is gone for good
  event.emit(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"b.left 1", "b.left 2"}));
  EXPECT_EQ(event.size(), 1u);

  tw->destroy(b.entity());
  tw.step();
  event.emit(3);
  EXPECT_EQ(event.size(), 0u);
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(EventTest, HandlersChangingTheListWhileItRuns) {
  Ears& a = ears("a");
  Ears& b = ears("b");
  Ears& c = ears("c");
  event.subscribe(Handler<int>(a, [&](int) {
    heard.push_back("a");
    event.unsubscribe(b, &Ears::left);  // later in the list: does not run
    event.subscribe(c, &Ears::right);   // new: runs from the next emit
  }));
  event.subscribe(b, &Ears::left);
  event.emit(1);
  EXPECT_EQ(heard, std::vector<std::string>{"a"});
  heard.clear();
  event.emit(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c.right 2"}));
}

}  // namespace
