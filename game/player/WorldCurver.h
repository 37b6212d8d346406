#pragma once
// Feeds the world's curvature to every material's shader, each frame.
#include "engine/scene/Component.h"

namespace hd {

class WorldCurver : public Component {
 public:
  float curveStrength = 0.01f;

 protected:
  void onEnable() override;
  void onUpdate() override;

 private:
  int m_CurveStrengthID = -1;
};

}  // namespace hd
