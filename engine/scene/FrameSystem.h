#pragma once
// A module the frame loop steps at a fixed place of the frame (physics, tweens, the
// renderer). Modules attach themselves to a world the first time they are needed.

namespace hd {

enum class FramePhase { Physics, Tweens, Render };

class FrameSystem {
public:
  virtual ~FrameSystem() = default;
  virtual void step(float delta) = 0;
  // Before a scene load tears the old scene down, for modules that cache per scene.
  virtual void beforeSceneLoad() {}
};

}  // namespace hd
