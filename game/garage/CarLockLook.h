#pragma once
// A garage car button's lock: a car not yet owned shows a lock and its price over its
// picture; an owned one shows neither. Read from the live record every frame, so a
// purchase takes the lock away at once.
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

namespace hd {

class CarLockLook : public Component {
 public:
  Ref<Entity> lockIcon;
  Ref<Label> priceText;

 protected:
  void onUpdate() override;
};

}  // namespace hd
