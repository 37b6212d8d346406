// World poses are kept between reads: every change above a transform must still show
// in what it reports, and its pose version must tell a reader that it moved.
#include <gtest/gtest.h>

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

}  // namespace
