#pragma once
// An airfield: shortly after the level starts it launches one aircraft from one of
// its take-off points, picked at random.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace hd {

class AirPortScript : public Component {
 public:
  std::vector<Ref<Entity>> planePos;
  Ref<Template> aircraftPrefab;

  void TakeOffPlane();

 protected:
  void onStart() override;
};

}  // namespace hd
