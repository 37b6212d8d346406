/*
 * Builds the simulated network's configuration from settings. read() starts with a default
 * SocialConfig and hands each default on as the fallback for its key, while the helpers turn text
 * into an answer choice or a list of names.
 */
#include "sdk/social/SocialConfig.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "sdk/common/SdkSettings.h"

namespace hd::sdk {

namespace {
// Words are matched exactly, in lower case. An empty text quietly gives the fallback; an unknown
// word, or "refuse" where mayRefuse is false, gives it with a warning.
SocialConfig::Answer answer(const Settings& from, std::string_view key, SocialConfig::Answer fallback, bool mayRefuse) {
  const std::string text = settings::text(from, key, "");
  if (text.empty()) return fallback;
  if (text == "accept") return SocialConfig::Answer::Accept;
  if (text == "cancel") return SocialConfig::Answer::Cancel;
  if (text == "refuse" && mayRefuse) return SocialConfig::Answer::Refuse;
  Log::warningf("settings: {} = \"{}\" is not {}; using the default", key, text,
                mayRefuse ? "accept, refuse or cancel" : "accept or cancel");
  return fallback;
}

// Trims spaces around each name and drops blank ones: " Red , ,Blue Sky," gives "Red" and "Blue
// Sky".
std::vector<std::string> splitNames(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= text.size()) {
    // With no comma left, min turns npos into the text's size; start then becomes size + 1, which
    // ends the loop.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    std::string name = text.substr(start, comma - start);
    const auto first = name.find_first_not_of(' ');
    const auto last = name.find_last_not_of(' ');
    if (first != std::string::npos) out.push_back(name.substr(first, last - first + 1));
    start = comma + 1;
  }
  return out;
}
}  // namespace

SocialConfig SocialConfig::read(const Settings& from) {
  SocialConfig c;
  c.initSeconds = settings::number(from, "sdk.social.initSeconds", c.initSeconds, 0, 3600);
  c.initFails = settings::flag(from, "sdk.social.initFails", c.initFails);
  c.answerSeconds = settings::number(from, "sdk.social.answerSeconds", c.answerSeconds, 0, 3600);
  c.login = answer(from, "sdk.social.login", c.login, true);
  c.dialogs = answer(from, "sdk.social.dialogs", c.dialogs, false);
  c.userId = settings::text(from, "sdk.social.userId", c.userId);
  c.firstName = settings::text(from, "sdk.social.firstName", c.firstName);
  c.lastName = settings::text(from, "sdk.social.lastName", c.lastName);
  c.email = settings::text(from, "sdk.social.email", c.email);
  const std::string friends = settings::text(from, "sdk.social.friends", "");
  // An empty setting keeps the default friends, whereas a text of only commas gives an empty list.
  if (!friends.empty()) c.friends = splitNames(friends);
  c.friendsPlaying = settings::integer(from, "sdk.social.friendsPlaying", c.friendsPlaying);
  return c;
}

}  // namespace hd::sdk
