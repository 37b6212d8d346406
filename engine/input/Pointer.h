#pragma once
// The one pointer the game reads: a finger on the screen or the left mouse button.
// The front end (or a test, or the headless runner) sets whether it is down; the
// world turns that into pressed / released edges once per frame.

namespace hd {

class Pointer {
 public:
  void setHeld(bool down) { down_ = down; }
  void setPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }

  [[nodiscard]] bool held() const { return held_; }
  // What was set for the coming frame, before the frame's input step takes it in.
  [[nodiscard]] bool down() const { return down_; }
  [[nodiscard]] bool pressedThisFrame() const { return pressed_; }
  [[nodiscard]] bool releasedThisFrame() const { return released_; }
  [[nodiscard]] float x() const { return x_; }
  [[nodiscard]] float y() const { return y_; }

  // Called by the frame loop at its input step.
  void beginFrame() {
    pressed_ = down_ && !held_;
    released_ = !down_ && held_;
    held_ = down_;
  }

 private:
  bool down_ = false, held_ = false, pressed_ = false, released_ = false;
  float x_ = 0, y_ = 0;
};

}  // namespace hd
