#pragma once
// The game's view of the pointer of the running world.
namespace hd {

class Input {
public:
  [[nodiscard]] static bool held();
  [[nodiscard]] static bool pressedThisFrame();
  [[nodiscard]] static bool releasedThisFrame();
  // Several fingers at once; the desktop has one pointer, so this only records the wish.
  static void setMultiTouch(bool enabled) { multiTouch_ = enabled; }
  [[nodiscard]] static bool multiTouch() { return multiTouch_; }

private:
  static inline bool multiTouch_ = true;
};

}  // namespace hd
