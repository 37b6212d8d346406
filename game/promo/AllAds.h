#pragma once
// The cross-promotion server's answer to the list request.
#include <string>
#include <string_view>
#include <vector>

#include "game/promo/AdsData.h"

namespace hd {

struct AllAds {
  int status = 0;  // read, but nothing depends on it
  std::vector<AdsData> content;

  bool operator==(const AllAds&) const = default;
};

// Reads the answer's JSON text. Members are matched by name: a missing or null one
// keeps its default and an unknown one is ignored. Text that is not JSON, a root that
// is not an object, a status that is not a 32-bit whole number, a content that is not
// a list, or a bad advertisement in it fails the whole read with `error` saying where;
// `out` is then left as it was, so a broken answer never yields half a list.
bool readAllAdsText(std::string_view text, AllAds& out, std::string& error);

}  // namespace hd
