#pragma once
// What the social-network SDK hands to a completion handler: the raw answer text as the
// network sent it (JSON), and whether it failed or the person cancelled.
#include <string>

namespace hd::sdk {

struct SocialResult {
  std::string rawResult;
  std::string error;  // empty on success
  bool cancelled = false;

  [[nodiscard]] bool ok() const { return error.empty() && !cancelled; }
};

}  // namespace hd::sdk
