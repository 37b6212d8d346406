#pragma once
// Paints the advertisement pictures: a gradient, a scattered motif, a round emblem,
// the game's name in block capitals of a small built-in pixel font and a play button.
// The same style and size always paint the same pixels.
#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace promo {

struct Rgb {
  float r = 0, g = 0, b = 0;  // 0..1
};

enum class Motif { Waves, Stripes, Rings, Blocks };

struct BannerStyle {
  std::array<Rgb, 4> colors;  // background top, background bottom, motif and emblem, accent
  Motif motif = Motif::Rings;
  std::uint32_t seed = 1;
  std::string title;  // the game's name, painted in capitals (letters, digits, spaces)
};

// Reads an ad's "art" member ({"colors": [4 x "#rrggbb"], "motif": "waves"}); the
// seed comes from `name`. False with `error` for a malformed member.
bool readStyle(const nlohmann::json& art, const std::string& name, BannerStyle& out, std::string& error);

// RGBA8, rows from the top. `variant` 0 is the main picture, 1 the second one.
std::vector<std::uint8_t> paintBanner(int width, int height, const BannerStyle& style, int variant);

// Writes an opaque PNG (the alpha of `rgba` is dropped).
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba);

}  // namespace promo
