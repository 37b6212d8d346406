#pragma once
// The garage screen: the list of cars, the preview and the balance.
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

namespace hd {

class ShopManager : public Component {
public:
  static inline Ref<ShopManager> instance;

  Ref<Label> AvailableCoinsText;

  // Shows the balance with the coin icon before it.
  void UpdateCoinsText();

protected:
  void onCreate() override;
};

}  // namespace hd
