#pragma once
// A marker that level pieces may carry; it has no behaviour.
#include "engine/scene/Component.h"

namespace hd {

class LandScript : public Component {};

}  // namespace hd
