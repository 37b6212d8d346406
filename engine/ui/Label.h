#pragma once
// A line of text. Rich text may carry inline pictures: "<sprite name=Coin> 120".
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

#include <string>

namespace hd {

class Label : public Component {
public:
  std::string text;
  float fontSize = 36;
  Color color{1, 1, 1, 1};
  int alignment = 1;  // 0 left, 1 centre, 2 right
};

}  // namespace hd
