#pragma once
// A module the frame loop steps at a fixed place of the frame (physics, web requests,
// tweens, the renderer). Modules attach themselves to a world the first time they are
// needed.

namespace hd {

// Web runs every frame right before the routines, so a routine waiting for a request
// resumes in the very frame it finished, whatever the time scale. Services (the SDKs
// the app chose) run right after the tweens, in the order their slots say, so what they
// deliver reaches the game in the same place of the frame whichever was asked first.
enum class FramePhase { Physics, Web, Tweens, Services, Render };

class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void step(float delta) = 0;
  // Before a scene load tears the old scene down, for modules that cache per scene.
  virtual void beforeSceneLoad() {}
  // Before a level (an asset kept only while recent) is read from its file, for modules
  // that keep what building the previous one again would use.
  virtual void beforeNewLevel() {}
};

}  // namespace hd
