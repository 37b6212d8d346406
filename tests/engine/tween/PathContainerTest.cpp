/*
 * Checks that a container entity's children serve as the waypoints of a path, in order, both in
 * the container's own space and in the world. The fixture loads one small scene and keeps a
 * pointer to its PathContainer. The tests then read points, map indices and entities back to
 * waypoints, and finally feed the points to a real motion through TweenSystem.
 */
#include <gtest/gtest.h>

#include "engine/tween/PathContainer.h"
#include "engine/tween/TweenSystem.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

// A path as level data draws it: a container, turned and moved, with its points as
// children.
constexpr const char* kScene = R"({"objects": [
  {"name": "Path", "position": [100, 0, 0], "rotation": [0, 90, 0],
   "components": [{"type": "PathContainer"}],
   "children": [
     {"name": "P0", "position": [0, 0, 0]},
     {"name": "P1", "position": [0, 0, 10], "active": false},
     {"name": "P2", "position": [5, 0, 10]}
   ]},
  {"name": "Car"}
]})";

class PathContainerTest : public ::testing::Test {
 protected:
  // The scene has to be written before it is loaded by name. A failed assertion here keeps the
  // test body from running with a null path.
  void SetUp() override {
    tw.write("scenes/path.json", kScene);
    tw.load("path");
    path = tw->find("Path")->get<PathContainer>();
    ASSERT_NE(path, nullptr);
  }
  TestWorld tw;
  PathContainer* path = nullptr;
};

void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST_F(PathContainerTest, ItsChildrenAreTheWaypointsInWorldOrLocalSpace) {
  EXPECT_EQ(path->waypointCount(), 3) << "inactive points count too";
  EXPECT_EQ(path->waypointPosition(1, false), Vec3(0, 0, 10));
  // The container's quarter turn about y takes local +z to world +x and local +x to world -z. So
  // (0, 0, 10) becomes (10, 0, 0), and the container's place at x = 100 makes it (110, 0, 0). In
  // the same way (5, 0, 10) ends at (110, 0, -5).
  expectNear(path->waypointPosition(1), {110, 0, 0});
  const std::vector<Vec3> world = path->waypoints(true);
  ASSERT_EQ(world.size(), 3u);
  expectNear(world[2], {110, 0, -5});
  EXPECT_EQ(path->waypoints(false)[2], Vec3(5, 0, 10));

  tw.log().clear();
  // An index past the end yields the container's own position. The log is emptied first so that
  // the message must come from this call.
  expectNear(path->waypointPosition(3), {100, 0, 0});
  EXPECT_TRUE(tw.log().contains("Path has no waypoint 3")) << "misuse is logged";
}

TEST_F(PathContainerTest, IndexOfWaypointIsMinusOneForAnythingElse) {
  EXPECT_EQ(path->indexOfWaypoint(0), 0);
  EXPECT_EQ(path->indexOfWaypoint(2), 2);
  EXPECT_EQ(path->indexOfWaypoint(3), -1) << "a closed path's closing point";
  EXPECT_EQ(path->indexOfWaypoint(-1), -1);
  EXPECT_EQ(path->indexOfWaypoint(*tw->find("Path/P2")), 2);
  EXPECT_EQ(path->indexOfWaypoint(*tw->find("Car")), -1);
  EXPECT_EQ(path->indexOfWaypoint(path->entity()), -1);
}

TEST_F(PathContainerTest, AMotionThroughTheContainersWaypoints) {
  Entity& car = *tw->find("Car");
  std::vector<int> waypoints;
  PathMotionDef def;
  def.points = path->waypoints();
  def.type = PathType::Linear;
  def.speed = 50;
  def.onWaypoint = [&](int point) { waypoints.push_back(path->indexOfWaypoint(point)); };
  PathMotion motion = TweenSystem::of(tw.world()).moveAlongPath(car, def);
  while (motion.isAlive()) tw.step();
  EXPECT_EQ(waypoints, (std::vector<int>{0, 1, 2}));
  expectNear(car.transform().position(), {110, 0, -5});
}

}  // namespace
