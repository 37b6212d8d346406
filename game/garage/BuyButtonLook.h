#pragma once
// The garage's select/buy button looks disabled while the car on view is locked and
// the balance is short of its price. Pressing it still reaches the garage, which says
// "Insufficient Coins!".
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class ShopManager;

class BuyButtonLook : public Component {
 public:
  Ref<ShopManager> shop;
  Color disabledColor{0.62f, 0.63f, 0.66f, 1};

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  Color enabledColor_{1, 1, 1, 1};
};

}  // namespace hd
