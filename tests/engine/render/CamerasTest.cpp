// The live cameras are kept by the cameras themselves; what none of them can show is
// what the roll of far wheels may leave for later, so the list must never hold a camera
// that is switched off or gone.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Cameras.h"
#include "support/TestWorld.h"

using namespace hd;
using hd::test::TestWorld;

namespace {

TEST(CamerasTest, OnlyLiveCamerasCountAndTheFogEndsTheirReach) {
  TestWorld tw;
  const Cameras& cameras = tw->service<Cameras>();
  // An empty list answers yes even at 5000, so nothing is held back for want of a camera.
  EXPECT_TRUE(cameras.mayShow({0, 0, 5000}, 0)) << "with no camera nothing tells";

  Entity& eye = tw->createEntity("Eye");
  auto& camera = eye.add<Camera>();
  camera.farClip = 600;
  camera.fogEnd = 260;
  ASSERT_EQ(cameras.live().size(), 1u);
  tw->renderSettings().setFog(true);
  // Unturned, the eye looks along +z. With fog on, the nearer of 260 and 600 ends its reach; a
  // margin of 50 brings the point at 300 back to 250.
  EXPECT_TRUE(cameras.mayShow({0, 0, 250}, 0));
  EXPECT_FALSE(cameras.mayShow({0, 0, 300}, 0)) << "past the fog";
  EXPECT_TRUE(cameras.mayShow({0, 0, 300}, 50)) << "within the margin";
  tw->renderSettings().setFog(false);
  EXPECT_TRUE(cameras.mayShow({0, 0, 300}, 0)) << "without fog the far plane counts";
  EXPECT_FALSE(cameras.mayShow({0, 0, 700}, 0));

  camera.setEnabled(false);
  EXPECT_TRUE(cameras.live().empty());
  // Switched on again first, so the next empty list can only come from the inactive entity.
  camera.setEnabled(true);
  eye.setActive(false);
  EXPECT_TRUE(cameras.live().empty()) << "an inactive camera shows nothing";
  eye.setActive(true);
  ASSERT_EQ(cameras.live().size(), 1u);
  tw->destroy(eye);
  tw.step();
  EXPECT_TRUE(cameras.live().empty()) << "a destroyed camera is let go";
}

TEST(CamerasTest, WhatLiesWellBehindTheEyeIsNotShownButTheSidesItMayTurnToAre) {
  TestWorld tw;
  const Cameras& cameras = tw->service<Cameras>();
  Entity& eye = tw->createEntity("Eye");
  eye.add<Camera>().farClip = 600;
  eye.transform().setLocalRotation(Quat::euler(0, 90, 0));  // looking along +x
  struct Case {
    Vec3 at;
    float margin;
    bool shown;
    const char* what;
  };
  // The side point lies about 68 degrees off straight back and is shown; {-100, 50, 40} lies about
  // 33 degrees off and is not, so the edge of the cone falls between them. A margin of 120 reaches
  // past the eye from 100 behind it.
  for (const Case& c : {Case{{100, 0, 0}, 0, true, "ahead"}, Case{{-100, 0, 0}, 0, false, "straight behind"},
                        Case{{-100, 0, 0}, 120, true, "behind, within the margin"},
                        Case{{-40, 0, 100}, 0, true, "behind to the side, where the view may turn"},
                        Case{{-100, 50, 40}, 0, false, "behind, inside the cone about the back"},
                        Case{{-700, 0, 0}, 0, false, "behind and out of reach"}})
    EXPECT_EQ(cameras.mayShow(c.at, c.margin), c.shown) << c.what;
  // Only the entity's rotation changes here, with no step in between, so a heading kept from the
  // earlier calls would give both answers the wrong way round.
  eye.transform().setLocalRotation(Quat::euler(0, -90, 0));
  EXPECT_TRUE(cameras.mayShow({-100, 0, 0}, 0)) << "the eye turned round: the kept heading follows it";
  EXPECT_FALSE(cameras.mayShow({100, 0, 0}, 0));
}

}  // namespace
