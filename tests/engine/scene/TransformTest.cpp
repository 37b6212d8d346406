// World poses are kept between reads: every change above a transform must still show
// in what it reports, and its pose version must tell a reader that it moved.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

float gap(Vec3 a, Vec3 b) { return distance(a, b); }

TEST(TransformTest, KeptPosesFollowEveryChangeAbove) {
  TestWorld tw;
  Entity& root = tw->createEntity("Root");
  Entity& mid = tw->createEntity("Mid", &root);
  Entity& leaf = tw->createEntity("Leaf", &mid);
  mid.transform().setLocalPosition({0, 0, 2});
  leaf.transform().setLocalPosition({1, 0, 0});
  EXPECT_LT(gap(leaf.transform().position(), {1, 0, 2}), 1e-5f);  // read once: kept from here

  root.transform().setLocalPosition({10, 0, 0});
  EXPECT_LT(gap(leaf.transform().position(), {11, 0, 2}), 1e-5f) << "a grandparent moved";
  root.transform().setLocalRotation(Quat::euler(0, 90, 0));
  EXPECT_LT(gap(leaf.transform().position(), {12, 0, -1}), 1e-4f) << "a grandparent turned";
  EXPECT_NEAR(leaf.transform().eulerAngles().y, 90, 1e-3);
  mid.transform().setLocalScale({2, 2, 2});
  EXPECT_LT(gap(leaf.transform().position(), {12, 0, -2}), 1e-4f) << "the parent grew";
  EXPECT_LT(gap(leaf.transform().lossyScale(), {2, 2, 2}), 1e-6f);

  // Reparented without keeping the pose: the new line of parents counts at once.
  Entity& other = tw->createEntity("Other");
  other.transform().setLocalPosition({0, 5, 0});
  (void)leaf.transform().position();
  leaf.setParent(&other, false);
  EXPECT_LT(gap(leaf.transform().position(), {1, 5, 0}), 1e-5f);
  leaf.setParent(nullptr, false);
  EXPECT_LT(gap(leaf.transform().position(), {1, 0, 0}), 1e-5f);
}

TEST(TransformTest, ThePoseVersionMovesOnlyWhenSomethingAboveMoved) {
  TestWorld tw;
  Entity& root = tw->createEntity("Root");
  Entity& leaf = tw->createEntity("Leaf", &root);
  Entity& aside = tw->createEntity("Aside");
  (void)leaf.transform().position();
  (void)aside.transform().position();
  const auto leafSeen = leaf.transform().poseVersion();
  const auto asideSeen = aside.transform().poseVersion();
  (void)leaf.transform().rotation();
  EXPECT_EQ(leaf.transform().poseVersion(), leafSeen) << "reading is no change";
  root.transform().translate({1, 0, 0});
  EXPECT_NE(leaf.transform().poseVersion(), leafSeen);
  EXPECT_EQ(aside.transform().poseVersion(), asideSeen);
  // Two changes without a read in between still leave it moved.
  const auto before = leaf.transform().poseVersion();
  (void)leaf.transform().position();
  root.transform().translate({1, 0, 0});
  root.transform().translate({1, 0, 0});
  EXPECT_NE(leaf.transform().poseVersion(), before);
  EXPECT_LT(gap(leaf.transform().position(), {3, 0, 0}), 1e-5f);
}

// The pose as every parent's own step works it out, one step after another: what the
// kept poses and their shortcuts must match to the bit.
Vec3 stepUp(const Entity& e, Vec3 p) {
  for (const Entity* at = &e; at; at = at->parent()) {
    const Transform& t = at->transform();
    p = t.localPosition() + t.localRotation() * scale(p, t.localScale());
  }
  return p;
}
Vec3 stepDown(const Entity& e, Vec3 world) {
  const Vec3 inParent = e.parent() ? stepDown(*e.parent(), world) : world;
  const Transform& t = e.transform();
  const Vec3 s = t.localScale();
  const Vec3 v = t.localRotation().conjugate() * (inParent - t.localPosition());
  return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}
Vec3 stepPosition(const Entity& e) {
  return e.parent() ? stepUp(*e.parent(), e.transform().localPosition()) : e.transform().localPosition();
}
bool sameBits(Vec3 a, Vec3 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

TEST(TransformTest, PosesThroughStillAndOriginLinksMatchTheStepByStepPoseToTheBit) {
  // A car under a container and a lane that move nothing, its model on its origin: the
  // shortcuts through such links must come out as the full steps would, signed zeros too.
  struct Case {
    const char* what;
    Vec3 carAt;
    Quat carTurn;
    Vec3 carScale;
    Vec3 target;  // where the car is then sent in world space
  };
  const float inf = std::numeric_limits<float>::infinity();
  const Case cases[] = {
      {"on the ground, y zero", {3.5f, 0, -7.25f}, Quat::euler(0, 90, 0), {1, 1, 1}, {12.5f, 0, 3}},
      {"a -0 in the car's offset", {-0.0f, 0.25f, 4}, Quat::euler(0, -90, 0), {1, 1, 1}, {-0.0f, 0, -0.0f}},
      {"every coordinate zero", {0, 0, 0}, Quat::identity(), {1, 1, 1}, {0, -0.0f, 0}},
      {"turned and scaled", {1e-3f, 2, 1e4f}, Quat::euler(10, 33, -5), {2, 0.5f, 1}, {-7, 1e-20f, 123.456f}},
      {"an infinite scale", {1, 2, 3}, Quat::identity(), {inf, 1, 1}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    TestWorld tw;
    Entity& road = tw->createEntity("Road");
    road.transform().setLocalPosition({91.62f, 0, 355.725f});
    road.transform().setLocalRotation(Quat::euler(0, 10.764f, 0));
    Entity& lane = tw->createEntity("Lane", &road);
    Entity& cars = tw->createEntity("Cars", &lane);
    Entity& car = tw->createEntity("Car", &cars);
    Entity& model = tw->createEntity("Model", &car);
    Entity& wheel = tw->createEntity("Wheel", &model);
    wheel.transform().setLocalPosition({-0.95f, 0.42f, 1.4f});
    car.transform().setLocalPosition(c.carAt);
    car.transform().setLocalRotation(c.carTurn);
    car.transform().setLocalScale(c.carScale);
    for (const Entity* e : {&cars, &car, &model, &wheel})
      EXPECT_TRUE(sameBits(e->transform().position(), stepPosition(*e))) << c.what << ": " << e->name;
    EXPECT_TRUE(sameBits(model.transform().transformPoint({0, -0.0f, 1}), stepUp(model, {0, -0.0f, 1}))) << c.what;
    const Vec3 local = stepDown(cars, c.target);
    car.transform().setPosition(c.target);
    EXPECT_TRUE(sameBits(car.transform().localPosition(), local)) << c.what << ": sent to a world point";
    EXPECT_TRUE(sameBits(model.transform().position(), stepPosition(model))) << c.what << ": after the move";
  }
}

TEST(TransformTest, EverySignOfZeroThroughStillLinksMatchesTheStepByStepPose) {
  // Straight below links that move nothing, where a zero's sign is all a step changes.
  TestWorld tw;
  Entity& folder = tw->createEntity("Folder");
  Entity& cars = tw->createEntity("Cars", &folder);
  Entity& car = tw->createEntity("Car", &cars);
  // A model on the origin of a body at the root: only the body's own step stands between.
  Entity& body = tw->createEntity("Body");
  Entity& model = tw->createEntity("Model", &body);
  body.transform().setLocalRotation(Quat::euler(0, -90, 0));
  const float values[] = {0.0f, -0.0f, 2.5f, -2.5f};
  for (float x : values)
    for (float y : values)
      for (float z : values) {
        const Vec3 at{x, y, z};
        const Vec3 local = stepDown(cars, at);
        car.transform().setPosition(at);
        EXPECT_TRUE(sameBits(car.transform().localPosition(), local)) << x << " " << y << " " << z;
        car.transform().setLocalPosition(at);
        EXPECT_TRUE(sameBits(car.transform().position(), stepPosition(car))) << x << " " << y << " " << z;
        body.transform().setLocalPosition(at);
        EXPECT_TRUE(sameBits(model.transform().position(), stepPosition(model))) << x << " " << y << " " << z;
      }
}

}  // namespace
