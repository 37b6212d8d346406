#pragma once
// Rotations. Euler angles are in degrees and compose as yaw (y), then pitch (x), then
// roll (z): q = qy * qx * qz, so a heading set on y never tilts what x and z do.
#include "engine/math/Vec3.h"

namespace hd {

inline constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
inline constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;

  static constexpr Quat identity() { return {}; }
  static Quat axisAngle(Vec3 axis, float degrees);
  static Quat euler(float xDeg, float yDeg, float zDeg);
  static Quat euler(Vec3 deg) { return euler(deg.x, deg.y, deg.z); }
  // The rotation that turns +z towards `forward` with `up` kept as near up as it can.
  static Quat lookRotation(Vec3 forward, Vec3 up = Vec3::up());

  [[nodiscard]] Vec3 eulerDegrees() const;  // each angle in [0, 360)
  [[nodiscard]] Quat normalized() const;
  [[nodiscard]] constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
  [[nodiscard]] Vec3 rotate(Vec3 v) const;

  constexpr Quat operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
  }
  Vec3 operator*(Vec3 v) const { return rotate(v); }
  constexpr bool operator==(const Quat&) const = default;
};

Quat slerp(Quat a, Quat b, float t);
float angleBetween(Quat a, Quat b);  // degrees

}  // namespace hd
