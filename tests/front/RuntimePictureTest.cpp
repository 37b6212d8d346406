// Sprites cut at run time from a picture in memory (the downloaded advertisements) are
// drawn from that picture, the right way up, and only their rectangle of it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Sprite.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "front/FrontFixture.h"

using namespace hd;
using namespace hd::test;

namespace {

// 64×64: the top half red, the bottom half blue; large enough that the smoothing
// between texels stays near the middle line.
std::shared_ptr<const Texture> redOverBlue() {
  auto t = std::make_shared<Texture>();
  t->width = 64;
  t->height = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const bool top = y < 32;
      t->pixels.insert(t->pixels.end(), {std::uint8_t(top ? 255 : 0), 0, std::uint8_t(top ? 0 : 255), 255});
    }
  return t;
}

class RuntimePictureTest : public FrontTest {};

TEST_F(RuntimePictureTest, DrawsThePictureUprightAndOnlyItsRectangle) {
  TestWorld tw;
  tw.write("scenes/main.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Whole", "components": [{"type": "UiRect", "anchor": [0.25, 0.5], "size": [200, 400]}, {"type": "Image"}]},
      {"name": "Bottom", "components": [{"type": "UiRect", "anchor": [0.75, 0.5], "size": [200, 400]}, {"type": "Image"}]}]}]})");
  tw.load("main");
  const auto picture = redOverBlue();
  auto whole = Sprite::create(picture, {0, 0, 64, 64}, {0.5f, 0.5f}, 100);
  auto bottom = Sprite::create(picture, {0, 0, 64, 32}, {0.5f, 0.5f}, 100);  // rows from the bottom
  tw->find("Canvas/Whole")->get<Image>()->sprite = whole.get();
  tw->find("Canvas/Bottom")->get<Image>()->sprite = bottom.get();
  open(tw);
  run(tw, 1);
  const Shot s = shot();

  // Shot rows run from the top; each image spans rows 440 to 840.
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  EXPECT_LT(s.shareNotOf(red, 100, 460, 260, 620), 0.01) << "the picture's top is at the top";
  EXPECT_LT(s.shareNotOf(blue, 100, 660, 260, 820), 0.01);
  EXPECT_LT(s.shareNotOf(blue, 460, 470, 620, 820), 0.01) << "only the bottom half was cut";
  EXPECT_FALSE(tw.log().contains("drawn as a plain quad"));
}

}  // namespace
