#pragma once
// The eye the world is drawn from: the pose of its entity, looking along +z. With
// several cameras the one of the highest depth is drawn. The screen is cleared to
// `clearColor`, or to the scene's fog colour while that colour's alpha is 0, so the
// sky always matches the fog the level chose.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class Camera : public Component {
 public:
  float fov = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 600;
  Color clearColor{0, 0, 0, 0};
  float fogStart = 60;  // world units from the eye where the fog begins
  float fogEnd = 260;   // and where it hides everything
  int depth = 0;

  [[nodiscard]] Color backgroundColor() const;
  // How far from the eye anything is drawn: the far plane, or the end of the fog while
  // the scene has fog. What lies past it is neither drawn nor worth keeping up to date.
  [[nodiscard]] float reach(bool sceneHasFog) const { return drawReach(farClip, fogEnd, sceneHasFog); }
  [[nodiscard]] static float drawReach(float farClip, float fogEnd, bool sceneHasFog) {
    return sceneHasFog && fogEnd < farClip ? fogEnd : farClip;
  }
  // The camera that draws the world: active and enabled, highest depth, first found on
  // a tie; null when there is none.
  [[nodiscard]] static Camera* main(const class World& world);

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace hd
