/*
 * Encodes small pictures in memory with stb_image_write, alters some of them byte by byte and
 * checks what Texture::decode makes of them. A good file gives a texture with four bytes per
 * pixel, rows from the top; a refused one gives null and a reason in the error string. Other tests
 * cover the caller's limits, files that declare one size and hold another, and shrinking to fit a
 * box.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/web/Texture.h"
#include "support/HostilePictures.h"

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

// The stb writer hands over its output through this callback, for a JPEG in many pieces, so each
// piece goes at the end of the vector passed as context.
void append(void* context, void* data, int size) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
  out.insert(out.end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

// 3x2: red, green, blue / white, black, half-transparent grey.
std::vector<std::uint8_t> smallPng() {
  const std::uint8_t rgba[] = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 255,
                               255, 255, 255, 255, 0, 0,   0, 255, 128, 128, 128, 64};
  std::vector<std::uint8_t> png;
  // The last argument is the length of a row in bytes: 3 pixels of 4 channels.
  stbi_write_png_to_func(&append, &png, 3, 2, 4, rgba, 3 * 4);
  return png;
}

// The same file claiming another size in its header (stb does not check the CRC).
std::vector<std::uint8_t> withSize(std::vector<std::uint8_t> png, std::uint32_t w, std::uint32_t h) {
  for (int i = 0; i < 4; ++i) {
    // In a PNG the signature takes 8 bytes and the length and name of the header chunk 8 more, so
    // the width starts at byte 16 and the height at 20, both with the high byte first. 5000 is
    // 0x1388 and becomes 00 00 13 88.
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
  // pixel(x, y) packs red, green, blue and alpha from the high byte down. The grey pixel 128, 128,
  // 128, 64 reads 0x80808040, so alpha is not multiplied into the colour.
  EXPECT_EQ(t->pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(t->pixel(2, 0), 0x0000FFFFu);
  EXPECT_EQ(t->pixel(0, 1), 0xFFFFFFFFu);
  EXPECT_EQ(t->pixel(2, 1), 0x80808040u);
}

TEST(TextureTest, WidensGreyAndRgbFilesToRgba) {
  const std::uint8_t grey[] = {10, 200};
  const std::uint8_t greyAlpha[] = {10, 20, 200, 255};
  const std::uint8_t rgb[] = {1, 2, 3, 250, 251, 252};
  // Grey is copied into all three colours and a missing alpha becomes 255: 10 gives 0A0A0AFF,
  // while 10 with alpha 20 gives 0A0A0A14.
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
  // JPEG has no alpha and is lossy, so only the low byte, alpha, is compared exactly and not the
  // colour.
  EXPECT_EQ(t->pixel(3, 3) & 0xFF, 0xFFu) << "opaque";
}

TEST(TextureTest, RefusesWhatIsNotAUsablePicture) {
  const std::vector<std::uint8_t> png = smallPng();
  const std::string notJson = "{\"status\": 1, \"content\": []}";
  // The error only has to contain the given text. 100000 × 2 is just 200,000 pixels, so that row
  // can fail only on its side. Both oversized rows still carry the data of the 3 × 2 picture, and
  // the message quotes the size from the header.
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

TEST(TextureTest, RepeatedDecodesGiveTheSamePixels) {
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
  // A different picture is decoded between the repeats, so anything left over from one decode
  // would show up in the next.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(Texture::decode(landscape, error)) << error;
    const auto again = Texture::decode(portrait, error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(again->pixels, first->pixels);
  }
}

TEST(TextureTest, APngThatInflatesPastItsDeclaredSizeDecodesOnlyWhatItDeclares) {
  // 3.6 MiB of file, 3.6 GiB of inflated data, for a picture of 518 KiB.
  const auto bomb = hd::test::pngBomb(270, 480, 3600);
  std::string error;
  const auto t = Texture::decode(bomb, error);
  ASSERT_TRUE(t) << error;
  EXPECT_EQ(t->width, 270);
  EXPECT_EQ(t->height, 480);
  // 270 × 480 × 4 = 518,400 bytes: the size comes from the header, however much data follows.
  EXPECT_EQ(t->bytes(), 270u * 480u * 4u);
  EXPECT_EQ(t->pixel(100, 100), 0u);
}

TEST(TextureTest, PicturesOverTheCallersLimitsAreRefusedBeforeDecoding) {
  const auto declared = hd::test::pngBomb(2000, 2000, 4);
  // Each row sets one limit and leaves the others at their defaults. The picture has 4,000,000
  // pixels against a budget of 1,000,000, a side of 2000 against 1024, and needs 16,000,000 bytes
  // as RGBA against 8,388,608.
  const struct {
    const char* name;
    hd::PictureLimits limits;
    const char* error;
  } cases[] = {
      {"pixel budget", {.maxPixels = 1000 * 1000}, "picture of 2000x2000 pixels is larger than allowed"},
      {"side", {.maxSide = 1024}, "picture of 2000x2000 pixels is larger than allowed"},
      {"memory budget", {.memoryBudget = 8 << 20}, "needs more memory than allowed"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Texture::decode(declared, error, c.limits), nullptr) << c.name;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
  }
}

TEST(TextureTest, HostileJpegsAreRefusedWithoutHarm) {
  std::vector<std::uint8_t> rgb(64 * 32 * 3), jpg;
  // Varied values give the encoder real entropy data, which a flat picture would hardly have and
  // which one of the cases cuts short.
  for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7);
  stbi_write_jpg_to_func(&append, &jpg, 64, 32, 3, rgb.data(), 90);
  // Finds the first segment with this code. The search starts behind the two-byte start marker, so
  // 0 can never be a hit and means not found.
  auto marker = [&](std::uint8_t code) {
    for (std::size_t i = 2; i + 1 < jpg.size(); ++i)
      if (jpg[i] == 0xFF && jpg[i + 1] == code) return i;
    return std::size_t{0};
  };
  const std::size_t dht = marker(0xC4), sof = marker(0xC0);
  ASSERT_TRUE(dht && sof);
  // Edits a copy, so each case starts from the intact file.
  auto edited = [&](auto&& edit) {
    auto copy = jpg;
    edit(copy);
    return copy;
  };
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
  } cases[] = {
      // Code counts that add up past the 256 symbols a table holds.
      {"overfull Huffman table", edited([&](auto& b) {
         // After the marker, the length and the class byte come 16 counts, one for each code
         // length; 16 × 255 = 4080.
         for (int i = 0; i < 16; ++i) b[dht + 5 + static_cast<std::size_t>(i)] = 0xFF;
       })},
      {"Huffman table of a bad class", edited([&](auto& b) { b[dht + 4] = 0x3F; })},
      {"huge declared size", edited([&](auto& b) { b[sof + 5] = b[sof + 6] = b[sof + 7] = b[sof + 8] = 0xFF; })},
      {"zero width", edited([&](auto& b) { b[sof + 7] = b[sof + 8] = 0; })},
      {"entropy data cut short", {jpg.begin(), jpg.begin() + static_cast<long>(jpg.size() * 3 / 4)}},
      {"header only", {jpg.begin(), jpg.begin() + static_cast<long>(sof + 4)}},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Texture::decode(c.bytes, error), nullptr) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

// The scale is the smaller of 100 / 400 and 100 / 200, so 400 × 200 becomes 100 × 50 and each new
// pixel averages a block of 4 × 4.
TEST(TextureTest, FitWithinShrinksKeepingTheShapeAndAveraging) {
  Texture big;
  big.width = 400;
  big.height = 200;
  big.pixels.resize(400u * 200u * 4u);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 400; ++x) {
      std::uint8_t* p = &big.pixels[(static_cast<std::size_t>(y) * 400 + static_cast<std::size_t>(x)) * 4];
      const bool white = (x + y) % 2 == 0;  // a checkerboard averages to mid grey
      // Half of each block is 255 and half is 1, so the mean is exactly 128, or 0x80; with 0
      // instead of 1 it would be 127.5 and depend on rounding.
      p[0] = p[1] = p[2] = white ? 255 : 1;
      p[3] = 255;
    }
  const auto fitted = big.fitWithin(100, 100);
  EXPECT_EQ(fitted->width, 100);
  EXPECT_EQ(fitted->height, 50);
  EXPECT_EQ(fitted->pixel(10, 10), 0x808080FFu);
  const auto same = big.fitWithin(800, 800);
  EXPECT_EQ(same->width, 400) << "never enlarged";

  std::string error;
  // Decode applies the same fit through its limits. 3 × 2 scaled to a width of 1 leaves two thirds
  // of a row, which has to come out as 1 and not 0.
  const auto decoded = Texture::decode(smallPng(), error, {.fitWidth = 1, .fitHeight = 1});
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->width, 1);
  EXPECT_EQ(decoded->height, 1);
}
