/*
 * Copies one advertisement's text members out of JSON, driven by a table that pairs each JSON name
 * with a pointer to the matching member.
 */
#include "game/promo/AdsData.h"

namespace hd {

bool readAdsData(const Json& j, const std::string& at, AdsData& out, std::string& error) {
  if (!j.is_object()) {
    error = at + ": expected an object";
    return false;
  }
  // A new member needs a row here, or its JSON value is ignored without an error.
  const std::pair<const char*, std::string AdsData::*> members[] = {
      {"Name", &AdsData::Name},
      {"PortraitAdsImage", &AdsData::PortraitAdsImage},
      {"PortraitAdsImage2", &AdsData::PortraitAdsImage2},
      {"LandscapeAdsImage", &AdsData::LandscapeAdsImage},
      {"LandscapeAdsImage2", &AdsData::LandscapeAdsImage2},
      {"AndroidURL", &AdsData::AndroidURL},
      {"IosURL", &AdsData::IosURL},
  };
  for (const auto& [name, member] : members) {
    auto it = j.find(name);
    if (it == j.end() || it->is_null()) continue;
    if (!it->is_string()) {
      // With `at` as "content[2]", a numeric Name gives "content[2].Name: expected text".
      error = at + "." + name + ": expected text";
      return false;
    }
    out.*member = it->get<std::string>();
  }
  return true;
}

}  // namespace hd
