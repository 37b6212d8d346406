#pragma once
// A module the frame loop steps at a fixed place of the frame (physics, web requests,
// tweens, the renderer). Modules attach themselves to a world the first time they are
// needed.

namespace hd {

// Web runs every frame right before the routines, so a routine waiting for a request
// resumes in the very frame it finished, whatever the time scale.
enum class FramePhase { Physics, Web, Tweens, Render };

class FrameSystem {
public:
  virtual ~FrameSystem() = default;
  virtual void step(float delta) = 0;
  // Before a scene load tears the old scene down, for modules that cache per scene.
  virtual void beforeSceneLoad() {}
};

}  // namespace hd
