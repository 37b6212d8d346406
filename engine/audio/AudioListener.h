#pragma once
// Where the world is heard from: the camera carries one. Positional sources grow
// quieter with their distance from the listener that was switched on last.
#include <optional>

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace hd {

class AudioListener : public Component {
 public:
  // The live listener's position in `world`, none when no listener is on.
  [[nodiscard]] static std::optional<Vec3> positionIn(World& world);

 protected:
  void onEnable() override;
};

}  // namespace hd
