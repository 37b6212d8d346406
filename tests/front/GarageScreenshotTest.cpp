// The garage drawn for real: its own camera shows the car on its stand above the list
// of cars, and the home screen comes back with the level behind it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/front/Desktop.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "front/FrontFixture.h"
#include "game/garage/ShopManager.h"

using namespace hd;
using namespace hd::test;

namespace {

void clickFirst(World& world, const char* path) {
  Entity* e = world.find(path);
  ASSERT_NE(e, nullptr) << path;
  ASSERT_NE(e->get<Button>(), nullptr) << path;
  e->get<Button>()->click();
}

class GarageScreenshotTest : public FrontTest {
 protected:
  void SetUp() override {
    tw = TestWorld::withShippedContent();
    tw->load("game");
    open(*tw);
  }
  // HOLDRIVE_SHOT_DIR keeps the pictures for a person to look at.
  void keep(const char* name) {
    if (const char* dir = std::getenv("HOLDRIVE_SHOT_DIR")) {
      int w = 0, h = 0;
      const auto pixels = desktop->capture(w, h);
      std::string error;
      front::writePng(std::string(dir) + "/" + name, w, h, pixels, error);
    }
  }
  std::unique_ptr<TestWorld> tw;
};

TEST_F(GarageScreenshotTest, TheGarageShowsTheCarOnItsStandOverItsOwnBackground) {
  run(*tw, 2);
  clickFirst(tw->world(), "Canvas/MainPanel/GarageButton");
  run(*tw, 30);
  keep("garage.png");
  const Shot s = shot();
  const Camera* garageCamera = tw->world().find("GarageStage/GarageCamera")->get<Camera>();
  ASSERT_EQ(Camera::main(tw->world()), garageCamera);
  const Color back = garageCamera->clearColor;
  // Rows are top first: the upper screen is the stand's backdrop with the car in it.
  EXPECT_GT(s.shareOf(back, 130, 300), 0.5) << "the garage's background above the car";
  EXPECT_GT(s.shareNotOf(back, 180, 300, 540, 640), 0.15) << "the car and its stand in the middle of the view";
}

TEST_F(GarageScreenshotTest, LeavingTheGarageGivesTheLevelItsCameraBack) {
  run(*tw, 2);
  clickFirst(tw->world(), "Canvas/MainPanel/GarageButton");
  run(*tw, 5);
  clickFirst(tw->world(), "Canvas/GaragePanel/BackButton");
  run(*tw, 5);
  keep("home-after-garage.png");
  EXPECT_NE(Camera::main(tw->world()), tw->world().find("GarageStage/GarageCamera")->get<Camera>());
  EXPECT_TRUE(tw->world().find("Canvas/MainPanel")->activeSelf());
  const Color back = tw->world().find("GarageStage/GarageCamera")->get<Camera>()->clearColor;
  EXPECT_LT(shot().shareOf(back, 0, 300), 0.05) << "no garage backdrop behind the home screen";
}

}  // namespace
