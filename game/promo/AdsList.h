#pragma once
// One cross-promotion advertisement ready to show, kept only in memory. The picture is
// null when its download failed; the entry is kept all the same.
#include <memory>
#include <string>

#include "engine/web/Texture.h"

namespace hd {

struct AdsList {
  std::shared_ptr<const Texture> AdsImage;
  std::string AndroidURL;
  std::string IosURL;
};

}  // namespace hd
