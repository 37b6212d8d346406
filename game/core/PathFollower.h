#pragma once
// Drives its object along a path container's waypoints. In player mode the motion
// runs only while the screen is held, ramping up frame by frame and stopping dead on
// release; in traffic mode it runs from the first frame until the level fails.
#include <vector>

#include "engine/math/Quat.h"
#include "engine/scene/Component.h"
#include "engine/tween/Ease.h"
#include "engine/tween/PathContainer.h"
#include "engine/tween/PathMotion.h"
#include "engine/ui/Button.h"

namespace hd {

class PathFollower : public Component {
 public:
  enum class TimeValue { time = 0, speed = 1 };
  enum class LoopType { none = 0, loop = 1, pingPong = 2, random = 3, yoyo = 4 };
  enum class PathMode { ignore = 0, full3D = 1, topDown2D = 2, sideScroller2D = 3 };
  enum class WaypointRotation { none = 0, all = 1 };

  Ref<PathContainer> pathContainer;
  // Scene data calls this "onStart"; the C++ name differs only because the engine's
  // first-frame hook already has that name.
  bool onStartMove = false;
  bool isPlayer = false;
  bool moveToPath = false;
  bool reverse = false;
  int startPoint = 0;
  int currentPoint = 0;
  bool closeLoop = false;
  bool local = false;
  float lookAhead = 0;
  float sizeToAdd = 0;
  TimeValue timeValue = TimeValue::speed;
  float speed = 0;
  EaseCurve animEaseType;
  LoopType loopType = LoopType::none;
  std::vector<Vec3> waypoints;
  std::vector<ClickBinding> events;
  PathType pathType = PathType::CatmullRom;
  PathMode pathMode = PathMode::full3D;
  Ease easeType = Ease::Linear;
  Axis lockPosition = Axis::None;
  Axis lockRotation = Axis::None;
  WaypointRotation waypointRotation = WaypointRotation::none;
  Ref<Entity> rotationTarget;
  PathMotion tween;
  bool stop = false;
  float smoothSpeed = 0.2f;

  void StartMove();
  void Stop();
  void GoToWaypoint(int index);
  void Play();
  void Pause();
  void UpdatePath();
  void stopmovement();

  [[nodiscard]] float throttle() const { return smooth; }

 protected:
  void onStart() override { UpdatePath(); }
  void onUpdate() override;

 private:
  void createMotion();
  void onArrival(int point);
  void onWaypoint(int point);
  void onEnd();
  void shuffle();
  void rebuildFromFirst();
  void turnTowardsWaypoints();
  void applyTimeScale();
  [[nodiscard]] int waypointCount() const { return static_cast<int>(waypoints.size()); }

  std::vector<Vec3> wpPos;
  float originSpeed = 0;
  Quat originRot{};
  std::vector<int> rndArray;
  float smooth = 0;
};

}  // namespace hd
