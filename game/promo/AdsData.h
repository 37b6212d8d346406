#pragma once
// One advertisement as the cross-promotion server describes it. Every member is text;
// the picture paths are appended as they are to the server's base address.
#include <string>

#include "engine/scene/FieldCodec.h"

namespace hd {

struct AdsData {
  std::string Name;
  std::string PortraitAdsImage;
  std::string PortraitAdsImage2;
  std::string LandscapeAdsImage;
  std::string LandscapeAdsImage2;
  std::string AndroidURL;
  std::string IosURL;

  bool operator==(const AdsData&) const = default;
};

// Members are matched by name: a missing or null one stays empty and an unknown one is
// ignored. Anything but an object, or a member that is not text, fails the read with
// `error` naming `at` and the member; `out` may then be partly filled.
bool readAdsData(const Json& j, const std::string& at, AdsData& out, std::string& error);

}  // namespace hd
