#include "engine/app/App.h"

#include "engine/app/LinkOpener.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"

namespace hd {

namespace {
// The link as the log may show it: a bad link may carry line breaks or escapes.
std::string printable(std::string_view url) {
  std::string out;
  for (char c : url.substr(0, 200))
    out += static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f ? '?' : c;
  if (url.size() > 200) out += "...";
  return out;
}
}  // namespace

bool App::openLink(std::string_view url) {
  const std::string storeScheme = settings_.getString("storeScheme", "market");
  if (const std::string why = linkRejection(url, storeScheme); !why.empty()) {
    Log::errorf("link not opened: {} ({})", why, printable(url));
    return false;
  }
  openedLinks_.emplace_back(url);
  if (!opensLinks_) {
    Log::infof("link requested: {}", url);
    return true;
  }
  Log::infof("opening link: {}", url);
  startSystemOpener(openedLinks_.back());
  return true;
}

}  // namespace hd
