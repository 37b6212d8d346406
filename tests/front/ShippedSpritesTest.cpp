// Every picture the shipped content names exists as a PNG, so no screen of the game
// shows a stand-in quad; and every nine-slice border belongs to a picture it fits.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

namespace {

const std::filesystem::path kContent = HOLDRIVE_CONTENT_DIR;

TEST(ShippedSpritesTest, EveryNamedPictureIsThereAndEverySliceFitsItsPicture) {
  std::set<std::string> named;
  // Content names pictures in two ways: as an asset reference such as "sprite:Coin", and as a tag
  // inside label text such as <sprite name=Coin>, with or without a quote before the name.
  const std::regex asset(R"re("sprite:([A-Za-z0-9_]+)")re"), tag(R"re(<sprite name=["']?([A-Za-z0-9_]+))re");
  for (const auto& e : std::filesystem::recursive_directory_iterator(kContent)) {
    // Files are searched as raw text, not parsed, so a name is found at any depth and in any kind
    // of content file. The set keeps one entry per name.
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    for (const auto* re : {&asset, &tag})
      for (std::sregex_iterator it(s.begin(), s.end(), *re), end; it != end; ++it) named.insert((*it)[1]);
  }
  EXPECT_TRUE(named.count("Coin")) << "the coin of the <sprite name=Coin> texts";
  for (const auto& name : named) {
    int w = 0, h = 0, n = 0;
    const auto file = kContent / "sprites" / (name + ".png");
    // `stbi_info` reads only the size from the header, which proves the file is there and
    // recognised without decoding its pixels.
    EXPECT_TRUE(stbi_info(file.string().c_str(), &w, &h, &n)) << file;
  }

  std::ifstream in(kContent / "sprites" / "slices.json");
  ASSERT_TRUE(in);
  const auto slices = nlohmann::json::parse(in);
  for (auto it = slices.begin(); it != slices.end(); ++it) {
    int w = 0, h = 0, n = 0;
    const auto file = kContent / "sprites" / (it.key() + ".png");
    // Fatal, unlike the check above, because the size is compared next.
    ASSERT_TRUE(stbi_info(file.string().c_str(), &w, &h, &n)) << file;
    const auto& b = it.value();
    // Entries 0 and 2 lie along the width, 1 and 3 along the height. Borders of 10 and 12 need a
    // picture at least 22 wide; more would make them overlap.
    EXPECT_LE(b[0].get<int>() + b[2].get<int>(), w) << it.key();
    EXPECT_LE(b[1].get<int>() + b[3].get<int>(), h) << it.key();
  }
}

}  // namespace
