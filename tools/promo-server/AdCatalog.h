#pragma once
// The advertisements the server offers, read from DIR/ads.json:
//
//   { "ads": [ { "Name": "...", "PortraitAdsImage": "pictures/x-portrait.png", ...,
//                "AndroidURL": "...", "IosURL": "...",
//                "art": { "colors": ["#rrggbb", x4], "motif": "waves" } } ] }
//
// Picture paths are relative to the folder; the answer sends them from the server root
// ("/pictures/x-portrait.png") so the game can append them to its base address. "art"
// only guides the picture generator and is never sent.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace promo {

// The members of one advertisement in the answer, in the order they are sent.
inline constexpr const char* kAdFields[] = {
    "Name", "PortraitAdsImage", "PortraitAdsImage2", "LandscapeAdsImage", "LandscapeAdsImage2", "AndroidURL", "IosURL"};
inline constexpr const char* kPictureFields[] = {"PortraitAdsImage", "PortraitAdsImage2", "LandscapeAdsImage",
                                                 "LandscapeAdsImage2"};

struct Ad {
  nlohmann::ordered_json fields;  // every member of kAdFields, as text
  nlohmann::json art;             // null when absent
};

struct AdCatalog {
  std::filesystem::path root;  // canonical
  std::vector<Ad> ads;

  // Reads DIR/ads.json. Returns false with `error` for a missing or malformed file, a
  // member that is not text, or a picture path that leaves the folder. `warnings`
  // collects listed pictures that do not exist (yet).
  static bool load(const std::filesystem::path& dir, AdCatalog& out, std::string& error,
                   std::vector<std::string>& warnings);

  // The answer to a list request: {"status": 1, "content": [...]} for the right token,
  // {"status": 0, "content": []} for any other.
  [[nodiscard]] nlohmann::ordered_json answer(bool tokenAccepted) const;
};

}  // namespace promo
