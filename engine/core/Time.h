#pragma once
// Game time and real time of a world. The world's frame step advances it; everything
// measured in game time stands still while the scale is 0.

namespace hd {

class Time {
 public:
  [[nodiscard]] float delta() const { return delta_; }
  [[nodiscard]] float unscaledDelta() const { return unscaledDelta_; }
  [[nodiscard]] double now() const { return now_; }
  // Real seconds since the world started, for what must not stand still in a pause.
  [[nodiscard]] double unscaledNow() const { return unscaledNow_; }
  [[nodiscard]] float scale() const { return scale_; }
  void setScale(float s) { scale_ = s < 0 ? 0 : s; }
  [[nodiscard]] long frame() const { return frame_; }

  // Only the world's frame step calls this.
  void advance(float unscaledDt);

 private:
  float delta_ = 0, unscaledDelta_ = 0, scale_ = 1;
  double now_ = 0, unscaledNow_ = 0;
  long frame_ = 0;
};

}  // namespace hd
