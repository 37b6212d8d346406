#pragma once
// The game's view of a world's pointer.
#include "engine/input/Pointer.h"

namespace hd {

class Input {
 public:
  explicit Input(const Pointer& pointer) : pointer_(pointer) {}

  [[nodiscard]] bool held() const { return pointer_.held(); }
  [[nodiscard]] bool pressedThisFrame() const { return pointer_.pressedThisFrame(); }
  [[nodiscard]] bool releasedThisFrame() const { return pointer_.releasedThisFrame(); }
  // Several fingers at once; the desktop has one pointer, so this only records the wish.
  void setMultiTouch(bool enabled) { multiTouch_ = enabled; }
  [[nodiscard]] bool multiTouch() const { return multiTouch_; }

 private:
  const Pointer& pointer_;
  bool multiTouch_ = true;
};

}  // namespace hd
