#pragma once
// Fixes the frame rate when it is created: no vertical sync, and a target rate.
#include "engine/scene/Component.h"

namespace hd {

class FrameRate : public Component {
 public:
  int frameRateVal = 300;

 protected:
  void onCreate() override;
};

}  // namespace hd
