#pragma once
// A line of text. Rich text may carry inline pictures: "<sprite name=Coin> 120".
#include <string>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class Label : public Component {
 public:
  std::string text;
  float fontSize = 36;
  Color color{1, 1, 1, 1};
  int alignment = 1;  // 0 left, 1 centre, 2 right
  bool bold = true;
  Color outline{0, 0, 0, 0};  // drawn around the letters when its alpha is above 0
  bool shadow = true;         // a soft drop shadow, so text reads on any background
};

}  // namespace hd
