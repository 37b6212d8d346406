#pragma once
// One level crossing: a train that runs along its track across the player's path and
// starts again from the same side when it reaches the end, and the crossing signal
// whose alert the track's trigger zones raise and lower.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class TrainManager : public Component {
 public:
  // In the space of the train's parent; only x and y are used.
  Vec3 LeftStartPoint{};
  Vec3 RightStartPoint{};
  Ref<Entity> train;
  Ref<Entity> Crossing;
  float LaneSpeed = 0;
  float timeGape = 0;  // kept for the scene; the interval is run length over speed

  void reAliveTrain(bool leftCar, float z);
  // The signal grows to 2.5 and plays "CrossingAlert", or shrinks back to 2 and plays
  // "idle", over half a second. Neither starts or stops a sound.
  void AlertOn();
  void AlertOff();

 protected:
  void onStart() override;

 private:
  void alert(float scale, const char* state);
};

}  // namespace hd
