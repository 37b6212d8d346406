#pragma once
// A pooled traffic car of a lane. It drives along its own forward axis at the lane's
// speed (or leaves the driving to its path follower), tips over for good when the
// player's car or another vehicle runs into it, and hands itself back to its lane at
// the lane's end.
#include <vector>

#include "engine/assets/Material.h"
#include "engine/math/Vec3.h"
#include "engine/render/MeshView.h"
#include "engine/scene/Component.h"

namespace hd {

class GameManager;

class VehicleMovement : public Component {
 public:
  bool isSplineCar = false;
  bool isLeftCar = false;
  float EndPoint_x = 0;  // kept for the scene; the lane's end is a "Wall" trigger
  float Speed = 0;
  bool isFall = false;
  // The renderer whose body colour is drawn; the first one on the car when unset.
  Ref<MeshView> myMesh;
  std::vector<Ref<Material>> vehicleMat;

  void OnGamePausebt();

  void onCollisionBegin(Contact& contact) override;
  void onTriggerBegin(Contact& contact) override;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void fall(bool stopFollower);
  Vec3 StartPoint{};
  GameManager* game_ = nullptr;  // a world service: it outlives every car
};

}  // namespace hd
