#pragma once
// One road lane: a fixed pool of traffic cars that drive across the player's path.
// A car that reaches the far end switches itself off and the lane switches the first
// idle car of its pool on at the start, so a running lane never creates or destroys
// a car. The spacing of the traffic comes from where the scene places the cars.
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class LaneManager : public Component {
 public:
  std::vector<Ref<Entity>> CarPoolObjects;
  // In the space of the cars' parent; only x and y are used, z comes from the car
  // that arrived, so a replacement keeps to its lane line.
  Vec3 LeftStartPoint{};
  Vec3 RightStartPoint{};
  Ref<Entity> cars;
  float LaneSpeed = 0;
  float timeGape = 0;  // kept for the scene; the spacing comes from the placement

  void addCarInPool();
  // The first pooled car, in pool order, that is not active in the hierarchy.
  [[nodiscard]] Entity* GetPooledCar() const;
  void reAliveCar(bool leftCar, float z);

 protected:
  void onStart() override;
};

}  // namespace hd
