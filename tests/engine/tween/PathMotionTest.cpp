/*
 * Runs objects along paths in a test world and compares where they stand, which way they face and
 * which points are reported with values worked out from the path. A test fills a PathMotionDef,
 * hands it to TweenSystem::moveAlongPath and steps the world, while callbacks record the point
 * numbers. The returned PathMotion handle is used to pause, scale, jump or kill the motion. The
 * car and the list of reached points outlast a single motion, so tests with several cases often
 * have to clear the list or end the old motion first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/tween/PathMotion.h"
#include "engine/tween/TweenSystem.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

// Has to match the step that tw.step() takes, since the distances expected per frame are worked
// out from it.
constexpr float kDt = 1.0f / 300.0f;  // the test world's frame

// Uneven spacing on purpose: a motion timed per span instead of by arc length would
// run ten times faster on the long spans than on the short ones.
const std::vector<Vec3> kWiggle = {{0, 0, 0}, {1, 0, 0}, {1, 0, 10}, {12, 0, 12}, {13, 0, 2}};

// The world is declared first because the tween system and the car are references into it, and
// members are initialised in the order of their declaration.
class PathMotionTest : public ::testing::Test {
 protected:
  TestWorld tw;
  TweenSystem& tweens = TweenSystem::of(tw.world());
  Entity& car = tw->createEntity("Car");
  std::vector<int> reached;

  // Fills in the points and the speed and sends the reports to `reached`; everything else keeps
  // the definition's defaults. The callback holds `this`, so it writes into the fixture of the
  // running test.
  PathMotionDef def(std::vector<Vec3> points, float speed = 5) {
    PathMotionDef d;
    d.points = std::move(points);
    d.speed = speed;
    d.onWaypoint = [this](int p) { reached.push_back(p); };
    return d;
  }
  Vec3 pos() const { return car.transform().position(); }
};

void expectNear(Vec3 a, Vec3 b, float tolerance, const std::string& what = {}) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(PathMotionTest, ASpeedBasedMotionCoversEqualArcLengthInEqualTime) {
  for (PathType type : {PathType::CatmullRom, PathType::Linear}) {
    PathMotionDef d = def(kWiggle, 6);
    d.type = type;
    PathMotion motion = tweens.moveAlongPath(car, d);
    const float length = motion.length();
    // Distance travelled in each tenth of a second, measured as the sum of the
    // per-frame steps (at 300 frames a second they follow the curve closely).
    std::vector<float> windows;
    Vec3 last = pos();
    float window = 0;
    for (int frame = 1; motion.isAlive(); ++frame) {
      tw.step();
      window += distance(pos(), last);
      last = pos();
      // Thirty frames of 1/300 s make a tenth of a second, which at speed 6 is 0.6 units of path.
      if (frame % 30 == 0) {
        windows.push_back(window);
        window = 0;
      }
    }
    // Without a minimum number of windows, a motion that ended at once would pass the loop below
    // with nothing compared.
    ASSERT_GT(windows.size(), 20u);
    for (std::size_t i = 0; i < windows.size(); ++i)
      EXPECT_NEAR(windows[i], 0.6f, 0.6f * 0.01f)
          << "window " << i << (type == PathType::Linear ? " linear" : " curve");
    // The last window is cut off by the end of the motion and is not in the list, so what it had
    // gathered is added here. The sum then has to give the whole path, which shows that no part
    // was skipped.
    const float total = static_cast<float>(windows.size()) * 0.6f + window;
    EXPECT_NEAR(total, length, length * 0.002f);
  }
}

TEST_F(PathMotionTest, TheObjectPassesThroughEveryWaypoint) {
  struct Case {
    PathType type;
    bool closed;
  };
  for (Case c : {Case{PathType::CatmullRom, false}, Case{PathType::CatmullRom, true}, Case{PathType::Linear, false},
                 Case{PathType::Linear, true}}) {
    const std::string name = std::string(c.type == PathType::Linear ? "linear" : "curve") + (c.closed ? " closed" : "");
    reached.clear();
    PathMotionDef d = def(kWiggle, 10);
    d.type = c.type;
    d.closed = c.closed;
    std::vector<Vec3> at;  // where the object stood in the frame each point was reported
    // Replaces the callback set by def() so that the car's position is taken at the moment of the
    // report, not after the frame.
    d.onWaypoint = [&](int p) {
      reached.push_back(p);
      at.push_back(pos());
    };
    PathMotion motion = tweens.moveAlongPath(car, d);
    const int count = motion.pointCount();
    // A closed path counts its closing point too: five given points and one more that lies on the
    // first.
    EXPECT_EQ(count, c.closed ? 6 : 5) << name;
    while (motion.isAlive()) tw.step();
    ASSERT_EQ(static_cast<int>(reached.size()), count) << name;
    for (int p = 0; p < count; ++p) {
      EXPECT_EQ(reached[p], p) << name;
      // Takes the closing point, number 5, back to waypoint 0.
      const Vec3 waypoint = kWiggle[static_cast<std::size_t>(p % 5)];
      // A point is reported in the frame that passes it, so the car may be beyond it by up to one
      // frame's travel: 10 / 300 = 0.033 units, with 2% to spare.
      EXPECT_LE(distance(at[p], waypoint), 10 * kDt * 1.02f) << name << ": passed point " << p << " this frame";
    }
    EXPECT_EQ(pos(), c.closed ? kWiggle.front() : kWiggle.back()) << name << ": exactly on the end";

    // And at each waypoint's own place on the path the object stands exactly on it.
    reached.clear();
    PathMotion again = tweens.moveAlongPath(car, d);
    // No frame is stepped in this loop, so each position comes from goTo alone. Counting down
    // shows that it can also jump backwards.
    for (int p = count - 1; p >= 0; --p) {
      again.goTo(p);
      EXPECT_EQ(pos(), kWiggle[static_cast<std::size_t>(p % 5)]) << name << " point " << p;
    }
    again.kill();
  }
}

TEST_F(PathMotionTest, PointsAreReportedOnceEachInOrderEvenManyInOneFrame) {
  struct Case {
    const char* name;
    bool closed;
    int loops;
    TweenLoop loopType;
    std::vector<int> expected;
  };
  // In the yoyo case three runs over four points give ten reports, not twelve: point 3 ends the
  // first run and starts the second, and point 0 does the same for the next two, yet each turn is
  // reported once. With Restart the end and the start are different places, so both are reported.
  const std::vector<Case> cases = {
      {"open", false, 1, TweenLoop::Restart, {0, 1, 2, 3}},
      {"closed: the closing point is one past the last", true, 1, TweenLoop::Restart, {0, 1, 2, 3, 4}},
      {"restart", false, 2, TweenLoop::Restart, {0, 1, 2, 3, 0, 1, 2, 3}},
      {"yoyo: turning points once", false, 3, TweenLoop::Yoyo, {0, 1, 2, 3, 2, 1, 0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    for (bool oneFrame : {false, true}) {
      reached.clear();
      int runs = 0;
      bool done = false;
      PathMotionDef d = def({{0, 0, 0}, {1, 0, 0}, {2, 0, 1}, {3, 0, 0}}, 2);
      d.closed = c.closed;
      d.loops = c.loops;
      d.loopType = c.loopType;
      d.onRunComplete = [&] { ++runs; };
      // The size is checked inside the callback, since a check after the run could not tell
      // whether the last point came before or after the completion.
      d.onComplete = [&] {
        done = true;
        EXPECT_EQ(static_cast<int>(reached.size()), static_cast<int>(c.expected.size())) << "completion comes last";
      };
      PathMotion motion = tweens.moveAlongPath(car, d);
      if (oneFrame) {
        // At 2 units a second this step covers 2000 units, far more than all the runs together, so
        // every report has to come out of a single update.
        tw->step(1000.0f);
      } else {
        while (motion.isAlive()) tw.step();
      }
      EXPECT_EQ(reached, c.expected) << c.name << (oneFrame ? ", in one frame" : "");
      EXPECT_EQ(runs, c.loops) << c.name;
      EXPECT_TRUE(done) << c.name;
    }
  }
}

TEST_F(PathMotionTest, TimeScaleZeroFreezesItAndPauseResumesWhereItStood) {
  PathMotion motion = tweens.moveAlongPath(car, def(kWiggle));
  tw.step(30);
  // A time scale of zero and a pause both hold the car still, but only the pause changes
  // isPlaying(). The two parts of the test keep them apart.
  motion.setTimeScale(0);
  const Vec3 frozen = pos();
  tw.step(300);
  EXPECT_EQ(pos(), frozen);
  EXPECT_TRUE(motion.isPlaying()) << "frozen, not paused";

  motion.setTimeScale(1);
  motion.pause();
  tw.step(300);
  EXPECT_EQ(pos(), frozen);
  EXPECT_FALSE(motion.isPlaying());
  motion.play();
  tw.step();
  // One frame at the default speed of def() is 5 / 300 = 0.017 units. A motion that had counted
  // the paused frames would be 5 units further on.
  EXPECT_NEAR(distance(pos(), frozen), 5 * kDt, 1e-3f) << "goes on from where it stood";

  // The game's time scale stops a scaled motion but not one on real time.
  tw->time().setScale(0);
  const Vec3 paused = pos();
  tw.step(30);
  EXPECT_EQ(pos(), paused);
  PathMotionDef realTime = def({{0, 0, 0}, {10, 0, 0}});
  realTime.unscaled = true;
  // A second object is used because the first motion is still alive on the car, merely stopped by
  // the game's scale. The new one covers 5 * 30 / 300 = 0.5 units although that scale is still
  // zero.
  Entity& other = tw->createEntity("Other");
  tweens.moveAlongPath(other, realTime);
  tw.step(30);
  EXPECT_NEAR(other.transform().position().x, 0.5f, 1e-3f);
}

// A driver that changes speed every frame: the motion is made once at a reference
// speed, and each frame the time scale is set to wanted / reference. The object must
// then move at the wanted speed, whatever the reference was.
TEST_F(PathMotionTest, TimeScaleSetEachFrameGivesTheWantedSpeed) {
  const float reference = 37;
  PathMotionDef d = def({{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}, {0, 0, -10}}, reference);
  d.closed = true;  // about a circle: steps of a frame are as long as the arc they cut
  PathMotion motion = tweens.moveAlongPath(car, d);
  for (float wanted : {0.0f, 20.0f, 40.0f, 60.0f, 80.0f, 100.0f, 100.0f}) {
    // For a wanted speed of 20 the scale is 20 / 37 = 0.54, and 37 * 0.54 gives 20 again, or 0.067
    // units in a frame.
    motion.setTimeScale(wanted / reference);
    const Vec3 before = pos();
    tw.step();
    // The fixed 1e-5 is there for the wanted speed of zero, where the relative part of the
    // tolerance vanishes.
    EXPECT_NEAR(distance(pos(), before), wanted * kDt, wanted * kDt * 0.005f + 1e-5f) << wanted;
  }
}

TEST_F(PathMotionTest, GoToJumpsToAPointAndCarriesOnFromIt) {
  PathMotionDef d = def(kWiggle);
  PathMotion motion = tweens.moveAlongPath(car, d);
  motion.pause();
  // The second argument keeps the motion paused after the jump; the call without it further down
  // sets it going. The list then holds nothing but 2, so neither creating the motion nor jumping
  // past points 0 and 1 reports them.
  motion.goTo(2, false);
  EXPECT_EQ(pos(), kWiggle[2]);
  EXPECT_EQ(reached, std::vector<int>{2}) << "the point it lands on counts as reached";
  EXPECT_FALSE(motion.isPlaying());
  tw.step(10);
  EXPECT_EQ(pos(), kWiggle[2]);

  motion.goTo(2);
  EXPECT_TRUE(motion.isPlaying());
  while (motion.isAlive()) tw.step();
  // The first two entries come from the two jumps to point 2, and the run adds only what lies
  // after it.
  EXPECT_EQ(reached, (std::vector<int>{2, 2, 3, 4})) << "no earlier point is reported afterwards";

  reached.clear();
  PathMotion clamped = tweens.moveAlongPath(car, d);
  // An index past the end is taken as the last point, number 4, and the points jumped over are not
  // reported.
  clamped.goTo(99);
  EXPECT_EQ(pos(), kWiggle.back());
  EXPECT_EQ(reached, std::vector<int>{4});
}

TEST_F(PathMotionTest, AnEndlessYoyoRunsBackAndForthFacingItsWay) {
  PathMotionDef d = def({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  d.timing = PathTiming::Duration;
  d.duration = 1;
  d.loops = -1;
  d.loopType = TweenLoop::Yoyo;
  int turns = 0;
  bool done = false;
  d.onRunComplete = [&] { ++turns; };
  d.onComplete = [&] { done = true; };
  PathMotion motion = tweens.moveAlongPath(car, d);

  // Each pass lasts 0.5 s, one frame, and 0.5 s less that frame: one second, exactly one run. The
  // checks thus fall in the middle of a run, away from the turns, with even passes going forward
  // and odd ones backward.
  for (int second = 0; second < 20; ++second) {
    tw.stepSeconds(0.5);
    EXPECT_EQ(motion.runningBackward(), second % 2 == 1) << second;
    const Vec3 before = pos();
    tw.step();
    const Vec3 travel = pos() - before;
    EXPECT_GT(dot(car.transform().forward(), travel.normalized()), 0.99f) << "faces where it goes, at " << second;
    tw.stepSeconds(0.5 - kDt);
  }
  EXPECT_EQ(turns, 20);
  EXPECT_FALSE(done);
  EXPECT_TRUE(motion.isAlive());
  expectNear(pos(), {0, 0, 0}, 1e-4f, "an even number of runs: back at the start");
}

TEST_F(PathMotionTest, OrientationModes) {
  struct Case {
    const char* name;
    PathOrientation mode;
    Vec3 to;                          // a straight path from the origin
    Vec3 (Transform::*axis)() const;  // the object's axis that must point along it
  };
  const Case cases[] = {
      {"full 3D: +z along the path", PathOrientation::Full3D, {3, 4, 12}, &Transform::forward},
      {"top-down: +y along the path", PathOrientation::TopDown2D, {-3, 4, 0}, &Transform::up},
      {"side scroller: +x along the path", PathOrientation::SideScroller2D, {3, 4, 0}, &Transform::right},
  };
  for (const Case& c : cases) {
    // Every case starts from the same rotation, so an axis cannot already be right because the
    // case before left it so.
    car.transform().setRotation(Quat::identity());
    PathMotionDef d = def({{0, 0, 0}, c.to});
    d.orientation = c.mode;
    PathMotion motion = tweens.moveAlongPath(car, d);
    tw.step(10);
    expectNear((car.transform().*c.axis)(), c.to.normalized(), 1e-4f, c.name);
    motion.kill();
  }

  // Moving left, a side scroller turns about rather than standing on its head.
  PathMotionDef left = def({{0, 0, 0}, {-10, 0, 0}});
  left.orientation = PathOrientation::SideScroller2D;
  tweens.moveAlongPath(car, left);
  tw.step(10);
  expectNear(car.transform().right(), {-1, 0, 0}, 1e-4f);
  // A half turn about z would also point the right axis to the left, but with up at (0, -1, 0).
  // This check tells the two apart.
  expectNear(car.transform().up(), {0, 1, 0}, 1e-4f);

  const Quat tilted = Quat::euler(10, 20, 30);
  car.transform().setRotation(tilted);
  PathMotionDef none = def({{0, 0, 0}, {0, 0, 10}});
  none.orientation = PathOrientation::None;
  // The side scroller's motion was started without keeping its handle and is still under way, so
  // it is ended through the object. Left running, it would go on turning the car and spoil the
  // check that the rotation is untouched.
  tweens.killTweensOf(car);
  tweens.moveAlongPath(car, none);
  tw.step(10);
  EXPECT_EQ(car.transform().rotation(), tilted);
}

TEST_F(PathMotionTest, LookAheadTurnsTowardsAPointFurtherOn) {
  // An L of two 10-unit legs; stop 8 units along the first.
  const std::vector<Vec3> corner = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
  for (float lookAhead : {0.0f, 0.2f}) {
    PathMotionDef d = def(corner);
    d.type = PathType::Linear;
    d.timing = PathTiming::Duration;
    d.duration = 1;
    d.lookAhead = lookAhead;
    PathMotion motion = tweens.moveAlongPath(car, d);
    // 0.4 of a one-second run over 20 units is 8 units, still on the first leg.
    tw.stepSeconds(0.4);
    motion.pause();
    expectNear(pos(), {8, 0, 0}, 1e-3f);
    // 0.2 of the 20-unit path is 4 units on: round the corner to (10, 0, 2).
    const Vec3 facing = lookAhead > 0 ? Vec3(2, 0, 2).normalized() : Vec3(1, 0, 0);
    expectNear(car.transform().forward(), facing, 1e-3f, "look-ahead " + std::to_string(lookAhead));
    motion.kill();
  }
  // Near the end of an open path the path is taken to run on straight.
  PathMotionDef d = def(corner);
  d.type = PathType::Linear;
  // Half of the path is 10 units, so all along the second leg the point looked at lies beyond the
  // end. The car must still face along that leg, +z, when it stops, and not lose its direction
  // there.
  d.lookAhead = 0.5f;
  tweens.moveAlongPath(car, d);
  while (tweens.count() > 0) tw.step();
  expectNear(car.transform().forward(), {0, 0, 1}, 1e-4f);
}

TEST_F(PathMotionTest, LockedAxesAreLeftAlone) {
  car.transform().setPosition({0, 5, 0});
  PathMotionDef d = def({{0, 0, 0}, {0, 10, 10}});
  d.lockPosition = Axis::Y;
  d.lockRotation = Axis::X | Axis::Z;
  PathMotion motion = tweens.moveAlongPath(car, d);
  // One second at speed 5 along a 45 degree slope moves 5 / sqrt(2) = 3.54 on both y and z. The
  // car starts at y = 5, which is neither the path's start nor 3.54, so a lock that failed would
  // show.
  tw.stepSeconds(1);
  EXPECT_EQ(pos().y, 5.0f);
  EXPECT_NEAR(pos().z, 5 / std::sqrt(2.0f), 1e-3f) << "still moves along the slope's other axes";
  const Vec3 euler = car.transform().eulerAngles();
  EXPECT_NEAR(euler.x, 0, 1e-3f) << "no pitch up the slope";
  EXPECT_NEAR(euler.y, 0, 1e-3f);

  motion.kill();
  tweens.moveAlongPath(car, def({{0, 0, 0}, {0, 10, 10}}));
  tw.step();
  // The pitch is -45 degrees, read back as 360 - 45 = 315.
  EXPECT_NEAR(car.transform().eulerAngles().x, 315, 1e-2f) << "unlocked: pitched 45 degrees nose up";
}

TEST_F(PathMotionTest, LocalPathsRunInTheParentSpace) {
  Entity& road = tw->createEntity("Road");
  road.transform().setLocalPosition({100, 0, 0});
  road.transform().setLocalRotation(Quat::euler(0, 90, 0));
  car.setParent(&road, false);
  PathMotionDef d = def({{0, 0, 0}, {0, 0, 10}});
  d.local = true;
  PathMotion motion = tweens.moveAlongPath(car, d);
  // In the road's space the end is (0, 0, 10). The road's quarter turn makes that (10, 0, 0), and
  // its place at x = 100 gives (110, 0, 0). Facing is turned in the same way, from local +z to
  // world +x.
  motion.goTo(1);
  EXPECT_EQ(car.transform().localPosition(), Vec3(0, 0, 10));
  expectNear(pos(), {110, 0, 0}, 1e-4f);
  expectNear(car.transform().forward(), {1, 0, 0}, 1e-4f, "faces along the road in the world");
}

TEST_F(PathMotionTest, FromTheCurrentPositionItTravelsOntoThePath) {
  car.transform().setPosition({-5, 0, 0});
  PathMotionDef d = def({{0, 0, 0}, {10, 0, 0}});
  d.fromCurrentPosition = true;
  PathMotion motion = tweens.moveAlongPath(car, d);
  // The car's own position is put in front of the two given points, so their numbers move up by
  // one: (0, 0, 0) is point 1 and (10, 0, 0) is point 2.
  EXPECT_EQ(motion.pointCount(), 3);
  EXPECT_EQ(pos(), Vec3(-5, 0, 0));
  while (motion.isAlive()) tw.step();
  EXPECT_EQ(reached, (std::vector<int>{0, 1, 2})) << "the start counts as point 0";
}

TEST_F(PathMotionTest, DurationAndEasing) {
  struct Case {
    const char* name;
    Easing ease;
    float progressAtHalfTime;
    float tolerance;
  };
  const Case cases[] = {
      {"linear", Ease::Linear, 0.5f, 0.005f},
      {"in-out sine is symmetric", Ease::InOutSine, 0.5f, 0.005f},
      {"in quad", Ease::InQuad, 0.25f, 0.005f},
      {"key curve", EaseCurve({{0, 0}, {0.5f, 0.9f}, {1, 1}}), 0.9f, 0.005f},
      {"function", [](float t) { return t * t * t; }, 0.125f, 0.005f},
  };
  for (const Case& c : cases) {
    PathMotionDef d = def(kWiggle);
    d.timing = PathTiming::Duration;
    d.duration = 2;
    d.ease = c.ease;
    PathMotion motion = tweens.moveAlongPath(car, d);
    // One second of two is t = 0.5, where the quad gives 0.5 * 0.5 = 0.25 and the function 0.5 *
    // 0.5 * 0.5 = 0.125. The key curve has a key at that very time, so its value of 0.9 is known
    // without working out the curve.
    tw.stepSeconds(1);
    EXPECT_NEAR(motion.progress(), c.progressAtHalfTime, c.tolerance) << c.name;
    tw.stepSeconds(1);
    EXPECT_FALSE(motion.isAlive()) << c.name << ": done in 2 s whatever the length";
    EXPECT_EQ(pos(), kWiggle.back()) << c.name;
  }
}

TEST_F(PathMotionTest, BadDefinitionsAreRefusedWithAnError) {
  struct Case {
    const char* name;
    PathMotionDef bad;
    const char* logged;
  };
  PathMotionDef noPoints;
  PathMotionDef zeroSpeed;
  zeroSpeed.points = kWiggle;
  zeroSpeed.speed = 0;
  PathMotionDef nanPoint;
  // The first point is sound, so the refusal depends on looking at the later ones too.
  nanPoint.points = {{0, 0, 0}, {NAN, 0, 0}};
  PathMotionDef negativeTime;
  negativeTime.points = kWiggle;
  negativeTime.timing = PathTiming::Duration;
  negativeTime.duration = -1;
  const Case cases[] = {{"no points", noPoints, "has no points"},
                        {"zero speed", zeroSpeed, "needs a positive speed"},
                        {"NaN point", nanPoint, "non-finite point"},
                        {"negative duration", negativeTime, "needs a duration"}};
  for (const Case& c : cases) {
    // Emptied for each case, so that an earlier case's message cannot satisfy the check.
    tw.log().clear();
    PathMotion motion = tweens.moveAlongPath(car, c.bad);
    EXPECT_FALSE(motion) << c.name;
    EXPECT_TRUE(tw.log().contains(c.logged)) << c.name;
    motion.play();  // all harmless on none
    motion.setTimeScale(2);
    motion.goTo(1);
    EXPECT_EQ(motion.pointCount(), 0);
  }
  // A refused definition leaves nothing behind: no motion is counted and the car has not been
  // moved to the path's start.
  EXPECT_EQ(tweens.count(), 0u);
  EXPECT_EQ(pos(), Vec3(0, 0, 0));
}

TEST_F(PathMotionTest, ACallbackMayReplaceItsOwnMotion) {
  // Reaching point 1, the motion is killed and a new one starts from there, as a
  // driver does when it has arrived on its path.
  PathMotion second;
  std::vector<int> secondReached;
  PathMotionDef d = def({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  // Declared before the callback that captures it and assigned only once the motion exists. That
  // is early enough, because point 1 is not reported until the world is stepped.
  PathMotion first;
  d.onWaypoint = [&](int p) {
    reached.push_back(p);
    if (p != 1) return;
    first.kill();
    PathMotionDef next = def({{1, 0, 0}, {1, 0, 5}});
    next.onWaypoint = [&](int q) { secondReached.push_back(q); };
    second = tweens.moveAlongPath(car, next);
  };
  first = tweens.moveAlongPath(car, d);
  // Ten seconds at speed 5 would carry either motion to its end. The first must stop reporting
  // once it is killed in the middle of this step, and the second, created during the step, must
  // not use up what is left of it.
  tw->step(10.0f);
  EXPECT_EQ(reached, (std::vector<int>{0, 1})) << "nothing after the kill";
  EXPECT_EQ(pos(), Vec3(1, 0, 0)) << "the new motion put the car on its start";
  while (second.isAlive()) tw.step();
  EXPECT_EQ(secondReached, (std::vector<int>{0, 1}));
  EXPECT_EQ(pos(), Vec3(1, 0, 5));
}

TEST_F(PathMotionTest, TheMotionEndsSilentlyWithItsObject) {
  bool done = false;
  PathMotionDef d = def(kWiggle);
  d.onComplete = [&] { done = true; };
  PathMotion motion = tweens.moveAlongPath(car, d);
  tw.step();
  // From here on the test asks only the handle, the lists and the system, and no longer reads the
  // car or pos().
  tw->destroy(car);
  tw.step();
  EXPECT_FALSE(motion.isAlive());
  // Twenty seconds at speed 5 is 100 units, well past the end of the path, so a motion that had
  // survived its object would have reported more points and completed by now.
  tw.stepSeconds(20);
  EXPECT_EQ(reached, std::vector<int>{0});
  EXPECT_FALSE(done);
  EXPECT_EQ(tweens.count(), 0u);
}

TEST_F(PathMotionTest, ASinglePointIsReachedAtOnce) {
  bool done = false;
  PathMotionDef d = def({{3, 4, 5}});
  d.loops = -1;  // cannot loop forever on nothing
  d.onComplete = [&] { done = true; };
  tweens.moveAlongPath(car, d);
  // The car is put on the point when the motion is created, before any frame. The report and the
  // completion are checked after the first step, and the completion comes even though endless
  // loops were asked for.
  EXPECT_EQ(pos(), Vec3(3, 4, 5));
  tw.step();
  EXPECT_EQ(reached, std::vector<int>{0});
  EXPECT_TRUE(done);
}

}  // namespace
