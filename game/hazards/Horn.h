#pragma once
// A horn zone: every vehicle that enters its trigger volume sounds one random car horn.
#include "engine/scene/Component.h"

namespace hd {

class Horn : public Component {
 public:
  void onTriggerBegin(Contact& contact) override;
};

}  // namespace hd
