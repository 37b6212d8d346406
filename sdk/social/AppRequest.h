#pragma once
// The app-request dialog: an invitation sent to friends the person picks.
#include <optional>
#include <string>
#include <vector>

namespace hd::sdk {

struct AppRequest {
  std::string message;
  std::vector<std::string> to;       // preset recipients; empty: the person picks
  std::vector<std::string> filters;  // "app_non_users": only friends who do not play
  std::vector<std::string> excludeIds;
  std::optional<int> maxRecipients;  // none: no limit
  std::string data;
  std::string title;
};

}  // namespace hd::sdk
