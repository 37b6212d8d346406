#pragma once
// Who watches a shown ad. On the desktop a person does, through the overlay's close
// control; headless runs and tests let a policy stand in for them.
#include <optional>
#include <string_view>

namespace hd::sdk {

enum class Viewer {
  Person,      // nothing happens by itself: the front end (or a test) closes the ad
  WatchToEnd,  // waits for the countdown, then closes
  CloseEarly,  // closes as soon as the close control is available
};

// "person", "watch" or "close-early"; nothing for any other text.
[[nodiscard]] std::optional<Viewer> parseViewer(std::string_view text);

}  // namespace hd::sdk
