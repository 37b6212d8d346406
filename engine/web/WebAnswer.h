#pragma once
// What the network answered to one request, as a recording keeps it: enough to give
// the same request the same outcome on the same frame without a network. A picture
// keeps only its size; played back it comes as a blank picture of that size.
#include <string>

namespace hd {

struct WebAnswer {
  enum class Outcome { Ok, Network, Http };

  long frame = 0;  // the frame on which the request finished
  std::string method;
  std::string url;
  Outcome outcome = Outcome::Ok;
  long responseCode = 0;
  std::string error;
  std::string body;  // empty for pictures
  bool picture = false;
  int width = 0, height = 0;  // of a decoded picture

  bool operator==(const WebAnswer&) const = default;
};

}  // namespace hd
