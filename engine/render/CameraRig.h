#pragma once
// A camera object that trails a target: each frame, after every update, it moves
// toward the target's position plus `offset` (along the world axes, or turned with the
// target's heading when `turnWithTarget`), easing in over about `damping` seconds
// (0: it sits on the target every frame). Clearing `follow` leaves the rig where it
// is, which is how the game lets the car drive away from the camera at the end of a
// level. Put the Camera on the rig's entity or below it.
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Entity.h"

namespace hd {

class CameraRig : public Component {
 public:
  Ref<Entity> follow;
  Vec3 offset{0, 9, -11};
  float damping = 0.12f;
  bool turnWithTarget = false;
  float turnDamping = 0.35f;  // seconds to swing round after the target's heading
  bool lookAtTarget = false;  // also turn the rig to face the target
  Vec3 lookOffset{0, 1, 4};   // the point looked at, from the target (its own axes)

  // Puts the rig on its target at once (after a level is built, so the first frame
  // does not swing the camera across the level).
  void snap();

 protected:
  void onStart() override;
  void onAfterUpdate() override;

 private:
  void moveTowardTarget(float blend, float turnBlend);
  Quat baseRotation_;
  Quat heading_;  // the eased heading the offset turns with
  bool hasBase_ = false;
};

}  // namespace hd
