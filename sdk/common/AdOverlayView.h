#pragma once
// A shown ad as ordinary UI entities, drawn by whatever draws the world's UI: a canvas
// above the game's with a dark backdrop (a tap on it clicks the ad), the network's
// caption, the countdown and, once the ad allows it, a close button. The entities are
// kept across scene loads and go when the ad does.
#include "engine/core/Ref.h"
#include "engine/scene/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace hd {
class World;
}

namespace hd::sdk {

class AdOverlay;

class AdOverlayView {
 public:
  AdOverlayView(World& world, AdOverlay& overlay);
  ~AdOverlayView();
  AdOverlayView(const AdOverlayView&) = delete;
  AdOverlayView& operator=(const AdOverlayView&) = delete;

  // Brings the countdown and the close button up to date.
  void update();

 private:
  World& world_;
  Ref<Entity> root_;
  Ref<Label> countdown_;
  Ref<Entity> close_;
  Ref<Button> backdropButton_, closeButton_;
  AdOverlay& overlay_;
};

}  // namespace hd::sdk
