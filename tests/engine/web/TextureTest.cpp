#include "engine/web/Texture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

using hd::Texture;

namespace {

void append(void* context, void* data, int size) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
  out.insert(out.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// 3x2: red, green, blue / white, black, half-transparent grey.
std::vector<std::uint8_t> smallPng() {
  const std::uint8_t rgba[] = {255, 0,   0, 255, 0, 255, 0, 255, 0,   0,   255, 255,
                               255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 64};
  std::vector<std::uint8_t> png;
  stbi_write_png_to_func(&append, &png, 3, 2, 4, rgba, 3 * 4);
  return png;
}

// The same file claiming another size in its header (stb does not check the CRC).
std::vector<std::uint8_t> withSize(std::vector<std::uint8_t> png, std::uint32_t w, std::uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  return png;
}

}  // namespace

TEST(TextureTest, DecodesPngIntoRgbaRowsFromTheTop) {
  std::string error;
  auto t = Texture::decode(smallPng(), error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->width, 3);
  EXPECT_EQ(t->height, 2);
  EXPECT_EQ(t->pixels.size(), 3u * 2u * 4u);
  EXPECT_EQ(t->pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(t->pixel(2, 0), 0x0000FFFFu);
  EXPECT_EQ(t->pixel(0, 1), 0xFFFFFFFFu);
  EXPECT_EQ(t->pixel(2, 1), 0x80808040u);
}

TEST(TextureTest, WidensGreyAndRgbFilesToRgba) {
  const std::uint8_t grey[] = {10, 200};
  const std::uint8_t greyAlpha[] = {10, 20, 200, 255};
  const std::uint8_t rgb[] = {1, 2, 3, 250, 251, 252};
  const struct {
    int channels;
    const std::uint8_t* pixels;
    std::uint32_t left, right;
  } cases[] = {
      {1, grey, 0x0A0A0AFFu, 0xC8C8C8FFu},
      {2, greyAlpha, 0x0A0A0A14u, 0xC8C8C8FFu},
      {3, rgb, 0x010203FFu, 0xFAFBFCFFu},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> png;
    stbi_write_png_to_func(&append, &png, 2, 1, c.channels, c.pixels, 2 * c.channels);
    std::string error;
    auto t = Texture::decode(png, error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->pixels.size(), 8u);
    EXPECT_EQ(t->pixel(0, 0), c.left) << c.channels << " channels";
    EXPECT_EQ(t->pixel(1, 0), c.right) << c.channels << " channels";
  }
}

TEST(TextureTest, DecodesJpegToo) {
  std::vector<std::uint8_t> rgb(16 * 8 * 3, 200), jpg;
  stbi_write_jpg_to_func(&append, &jpg, 16, 8, 3, rgb.data(), 90);
  std::string error;
  auto t = Texture::decode(jpg, error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->width, 16);
  EXPECT_EQ(t->height, 8);
  EXPECT_EQ(t->pixel(3, 3) & 0xFF, 0xFFu) << "opaque";
}

TEST(TextureTest, RefusesWhatIsNotAUsablePicture) {
  const std::vector<std::uint8_t> png = smallPng();
  const std::string notJson = "{\"status\": 1, \"content\": []}";
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
  } cases[] = {
      {"empty", {}, "not a picture: the body is empty"},
      {"text", {notJson.begin(), notJson.end()}, "not a picture"},
      {"cut short", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}, "not a picture"},
      {"a side over the limit", withSize(png, 100000, 2), "picture of 100000x2 pixels is larger than allowed"},
      {"too many pixels", withSize(png, 5000, 5000), "picture of 5000x5000 pixels is larger than allowed"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Texture::decode(c.bytes, error), nullptr) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST(TextureTest, DecodesOnReusedScratchMemoryGiveTheSamePixels) {
  const auto dir = std::filesystem::path(HOLDRIVE_CONTENT_DIR).parent_path() / "tools/promo-server/ads/pictures";
  auto read = [&](const char* name) {
    std::ifstream in(dir / name, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const auto portrait = read("orbit-bakery-portrait.png");
  const auto landscape = read("crate-tumble-landscape.png");
  std::string error;
  const auto first = Texture::decode(portrait, error);
  ASSERT_TRUE(first) << error;
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Texture::decode(landscape, error)) << error;
    const auto again = Texture::decode(portrait, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->pixels, first->pixels);
  }
}
