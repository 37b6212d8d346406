#pragma once
// Gives the button on its own object the click sound.
#include "engine/scene/Component.h"

namespace hd {

class PlayButtonClick : public Component {
 protected:
  void onStart() override;
};

}  // namespace hd
