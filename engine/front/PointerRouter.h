#pragma once
// Turns presses and releases of the mouse, fingers and the Space key into what the
// game sees. A press that lands on a clickable button belongs to that button: it does
// not hold the pointer, and the button is clicked when the press ends over it again.
// Any other press holds the pointer (drives the car) until it ends.
#include <cstdint>
#include <map>
#include <set>

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Button.h"

namespace hd {
class UiLayout;
class World;
}  // namespace hd

namespace hd::front {

class PointerRouter {
 public:
  // `source` tells fingers and the mouse apart; points are screen pixels, y up.
  void press(std::int64_t source, Vec2 point, const UiLayout& layout);
  void release(std::int64_t source, Vec2 point, const UiLayout& layout);
  void move(Vec2 point) { last_ = point; }
  void setKeyHeld(bool held) { key_ = held; }
  // A game controller's A button or right trigger.
  void setControllerHeld(bool held) { controller_ = held; }
  // Lets go of everything (the window lost focus: no press would ever end).
  void releaseAll();
  [[nodiscard]] bool held() const { return key_ || controller_ || !holding_.empty(); }
  [[nodiscard]] Vec2 lastPoint() const { return last_; }
  // Feeds the held state and the position to the world's pointer; called once a frame.
  void apply(World& world) const;

 private:
  std::set<std::int64_t> holding_;
  std::map<std::int64_t, Ref<Button>> captured_;
  bool key_ = false;
  bool controller_ = false;
  Vec2 last_;
};

}  // namespace hd::front
