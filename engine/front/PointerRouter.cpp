#include "engine/front/PointerRouter.h"

#include "engine/scene/World.h"
#include "engine/ui/UiLayout.h"

namespace hd::front {

void PointerRouter::press(std::int64_t source, Vec2 point, const UiLayout& layout) {
  last_ = point;
  if (Button* b = layout.buttonAt(point)) {
    captured_[source] = Ref<Button>(b);
    return;
  }
  holding_.insert(source);
}

void PointerRouter::release(std::int64_t source, Vec2 point, const UiLayout& layout) {
  last_ = point;
  holding_.erase(source);
  auto it = captured_.find(source);
  if (it == captured_.end()) return;
  Ref<Button> pressed = it->second;
  captured_.erase(it);
  // Released over the same button it was pressed on: that is a click. Dragging off
  // cancels it, as players expect.
  if (pressed && layout.buttonAt(point) == pressed.get()) pressed->click();
}

void PointerRouter::releaseAll() {
  holding_.clear();
  captured_.clear();
  key_ = false;
  controller_ = false;
}

void PointerRouter::apply(World& world) const {
  world.pointer().setHeld(held());
  world.pointer().setPosition(last_.x, last_.y);
}

}  // namespace hd::front
