/*
 * Parses the server's answer in stages, syntax, root, status and then content, and stops at the
 * first one that fails.
 */
#include "game/promo/AllAds.h"

#include <cstdint>
#include <limits>

namespace hd {

bool readAllAdsText(std::string_view text, AllAds& out, std::string& error) {
  // No exceptions: a parse error comes back as a discarded value.
  const Json j = Json::parse(text.begin(), text.end(), nullptr, false);
  if (j.is_discarded()) {
    error = "the answer is not JSON";
    return false;
  }
  if (!j.is_object()) {
    error = "the answer is not a JSON object";
    return false;
  }
  // Filled in place of `out`, which is assigned only after the last check has passed.
  AllAds read;
  if (auto it = j.find("status"); it != j.end() && !it->is_null()) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    bool fits = false;
    // Unsigned must be tested first, because is_number_integer also accepts unsigned values. Read
    // as signed, 18446744073709551615 would wrap to -1 and pass the range check. A fraction such
    // as 1.5 matches neither branch and is refused.
    if (it->is_number_unsigned())
      fits = it->get<std::uint64_t>() <= static_cast<std::uint64_t>(hi);
    else if (it->is_number_integer())
      fits = it->get<std::int64_t>() >= lo && it->get<std::int64_t>() <= hi;
    if (!fits) {
      error = "status: expected a 32-bit whole number";
      return false;
    }
    read.status = it->get<int>();
  }
  if (auto it = j.find("content"); it != j.end() && !it->is_null()) {
    if (!it->is_array()) {
      error = "content: expected a list of advertisements";
      return false;
    }
    read.content.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
      AdsData ad;
      // The index goes into the prefix, so an error names the entry, counted from 0.
      if (!readAdsData((*it)[i], "content[" + std::to_string(i) + "]", ad, error)) return false;
      read.content.push_back(std::move(ad));
    }
  }
  out = std::move(read);
  return true;
}

}  // namespace hd
