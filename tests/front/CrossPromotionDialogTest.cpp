// The game's cross-promotion dialog drawn for real over the home screen, with a picture
// as it arrives from the promotion server.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Random.h"
#include "engine/front/Desktop.h"
#include "front/FrontFixture.h"
#include "game/promo/CorvantaAdsManager.h"

using namespace hd;
using namespace hd::test;

namespace {

class CrossPromotionDialogTest : public FrontTest {
 protected:
  // HOLDRIVE_SHOT_DIR keeps the picture for a person to look at.
  void keep(const char* name) {
    // Without the variable nothing is captured. A failed write leaves its message in error and
    // does not fail the test.
    if (const char* dir = std::getenv("HOLDRIVE_SHOT_DIR")) {
      int w = 0, h = 0;
      const auto pixels = desktop->capture(w, h);
      std::string error;
      front::writePng(std::string(dir) + "/" + name, w, h, pixels, error);
    }
  }
};

TEST_F(CrossPromotionDialogTest, ShowsTheDownloadedPictureAboveTheGameAndHidesAgain) {
  auto tw = TestWorld::withShippedContent();
  tw->load("game");
  open(*tw);
  run(*tw, 2);

  const auto file = std::filesystem::path(HOLDRIVE_CONTENT_DIR).parent_path() / "tools/promo-server/ads/pictures" /
                    "pebble-ferry-portrait.png";
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  std::shared_ptr<const Texture> picture = Texture::decode(png, error);
  ASSERT_TRUE(picture) << error;

  CorvantaAdsManager& manager = *CorvantaAdsManager::intance(tw->world());
  // The ad goes to the front of the list, and the 0 queued next feeds the world's random source,
  // so the pick in showAds lands on this entry and not on another ad.
  manager.adsList.insert(manager.adsList.begin(), AdsList{picture, "https://store.example.com/app/pebble-ferry", ""});
  tw->world().random().queue(0);
  manager.showAds();
  run(*tw, 120);  // past the opening
  keep("cross-promotion.png");
  Shot s = shot();

  // Rows are top first. The picture fills its widget, centred a little above the middle.
  const int cx = 360, cy = static_cast<int>(1280 * (1 - 0.52f));
  for (const auto& [fx, fy] : {std::pair{0.5f, 0.5f}, std::pair{0.3f, 0.2f}, std::pair{0.7f, 0.85f}}) {
    // The widget is 486 by 864 pixels. For the point (0.3, 0.2) this gives 360 - 97 = 263 and 614
    // - 259 = 355 on screen, compared with pixel (81, 96) of the 270 by 480 picture.
    const int sx = cx + static_cast<int>((fx - 0.5f) * 486), sy = cy + static_cast<int>((fy - 0.5f) * 864);
    const std::uint32_t expected = picture->pixel(static_cast<int>(fx * static_cast<float>(picture->width)),
                                                  static_cast<int>(fy * static_cast<float>(picture->height)));
    // A packed pixel has red in its top byte, then green and blue; each is scaled from 0..255 to
    // 0..1.
    const Color c{float((expected >> 24) & 255) / 255, float((expected >> 16) & 255) / 255,
                  float((expected >> 8) & 255) / 255, 1};
    // The block is 3 by 3 pixels, so at most four of the nine may miss the expected colour. That
    // leaves room for the blur of scaling.
    EXPECT_LT(s.shareNotOf(c, sx - 1, sy - 1, sx + 2, sy + 2, 24), 0.5) << "at " << fx << ", " << fy;
  }

  manager.OnCloseAds();
  // The dialog needs frames to close, as it did to open, so the shot is taken well after the call.
  run(*tw, 120);
  const Shot after = shot();
  // Looks at the top 100 rows, which the picture does not reach: more than half of them must no
  // longer have the dark backdrop colour.
  EXPECT_GT(after.shareNotOf({0.05f, 0.06f, 0.1f, 1}, 0, 0, 720, 100, 30), 0.5) << "the backdrop is gone";
  const std::uint32_t centre = picture->pixel(picture->width / 2, picture->height / 2);
  const Color c{float((centre >> 24) & 255) / 255, float((centre >> 16) & 255) / 255, float((centre >> 8) & 255) / 255,
                1};
  EXPECT_GT(after.shareNotOf(c, cx - 1, cy - 1, cx + 2, cy + 2, 24), 0.5) << "the picture is gone";
}

}  // namespace
