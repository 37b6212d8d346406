#pragma once
// Game time and real time of the running world. The frame loop advances it; everything
// measured in game time stands still while the scale is 0.

namespace hd {

class Time {
public:
  [[nodiscard]] static float delta() { return delta_; }
  [[nodiscard]] static float unscaledDelta() { return unscaledDelta_; }
  [[nodiscard]] static double now() { return now_; }
  [[nodiscard]] static double unscaledNow() { return unscaledNow_; }
  [[nodiscard]] static float scale() { return scale_; }
  static void setScale(float s) { scale_ = s < 0 ? 0 : s; }
  [[nodiscard]] static long frame() { return frame_; }

  // Only the frame loop calls these.
  static void reset();
  static void advance(float unscaledDt);

private:
  static inline float delta_ = 0, unscaledDelta_ = 0, scale_ = 1;
  static inline double now_ = 0, unscaledNow_ = 0;
  static inline long frame_ = 0;
};

}  // namespace hd
