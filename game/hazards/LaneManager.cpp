#include "game/hazards/LaneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "game/hazards/VehicleMovement.h"

namespace hd {

void LaneManager::onStart() { addCarInPool(); }

void LaneManager::addCarInPool() {
  if (!cars) {
    Log::errorf("lane '{}' has no cars container; it carries no traffic", entity().path());
    return;
  }
  // Inactive children count too: the idle cars are the ones the lane brings in later.
  for (const auto& child : cars->children()) {
    auto* movement = child->get<VehicleMovement>();
    if (!movement) continue;
    movement->Speed = LaneSpeed;
    CarPoolObjects.emplace_back(child.get());
  }
}

Entity* LaneManager::GetPooledCar() const {
  for (const auto& car : CarPoolObjects)
    if (car && !car->activeInHierarchy()) return car.get();
  return nullptr;
}

void LaneManager::reAliveCar(bool leftCar, float z) {
  Entity* car = GetPooledCar();
  if (!car) return;
  car->setActive(true);
  const Vec3 start = leftCar ? LeftStartPoint : RightStartPoint;
  car->transform().setLocalPosition({start.x, start.y, z});
  // The heading follows the side the arriving car came from, not the replacement's
  // own flag: the next replacement it asks for follows its own flag again.
  car->transform().setLocalRotation(Quat::euler(0, leftCar ? 90.0f : -90.0f, 0));
}

}  // namespace hd
