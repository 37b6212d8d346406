#pragma once
// Closes the Popup on its own object when the player starts driving, so a popup opened
// at start-up (the rate-us question) never stays over the road.
#include "engine/scene/Component.h"

namespace hd {

class PopupClosesOnPlay : public Component {
 protected:
  void onUpdate() override;
};

}  // namespace hd
