#pragma once
// A link shared to the person's feed, with a photo.
#include <string>

namespace hd::sdk {

struct LinkShare {
  std::string contentUrl;
  std::string title;
  std::string description;
  std::string photoUrl;
};

}  // namespace hd::sdk
