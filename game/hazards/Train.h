#pragma once
// The train of a level crossing. It runs along its own forward axis, hands itself back
// to its crossing at the end of the track, switches the crossing's alert in the
// track's zones, and stops dead with its horn when the player's car touches it.
#include <vector>

#include "engine/assets/Material.h"
#include "engine/math/Vec3.h"
#include "engine/render/MeshView.h"
#include "engine/scene/Component.h"

namespace hd {

class TrainManager;

class Train : public Component {
 public:
  bool isLeftCar = false;
  float Speed = 0;
  bool isFall = false;
  Ref<MeshView> myMesh;  // must be set when vehicleMat has entries
  std::vector<Ref<Material>> vehicleMat;

  void OnGamePausebt();

  void onCollisionBegin(Contact& contact) override;
  void onTriggerBegin(Contact& contact) override;

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  void mute();
  [[nodiscard]] TrainManager* manager() const;
  Vec3 StartPoint{};
};

}  // namespace hd
