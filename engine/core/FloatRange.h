#pragma once
// Whether a number read as a double can become a float: converting one that is not
// finite as a float is undefined, so data from files is checked with this first.
#include <cmath>
#include <limits>

namespace hd {

[[nodiscard]] inline bool fitsFloat(double v) {
  return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace hd
