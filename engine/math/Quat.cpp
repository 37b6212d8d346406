/*
 * Builds, converts and blends rotations stored as quaternions. Angles enter and leave in degrees,
 * while the trigonometry inside runs on radians and half angles. Rotating, blending and measuring
 * assume unit quaternions. Since q and -q are the same rotation, the blend and the angle measure
 * both allow for either sign.
 */
#include "engine/math/Quat.h"

#include <algorithm>
#include <cmath>

namespace hd {

Quat Quat::axisAngle(Vec3 axis, float degrees) {
  const Vec3 a = axis.normalized();
  const float half = degrees * kDegToRad * 0.5f;
  const float s = std::sin(half);
  return {a.x * s, a.y * s, a.z * s, std::cos(half)};
}

Quat Quat::euler(float xDeg, float yDeg, float zDeg) {
  return axisAngle(Vec3::up(), yDeg) * axisAngle(Vec3::right(), xDeg) * axisAngle(Vec3::forward(), zDeg);
}

Quat Quat::normalized() const {
  const float n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n < 1e-12f) return identity();
  return {x / n, y / n, z / n, w / n};
}

// Expands q * v * conjugate(q) into two cross products, which holds only for a unit quaternion.
Vec3 Quat::rotate(Vec3 v) const {
  const Vec3 u{x, y, z};
  const Vec3 t = cross(u, v) * 2.0f;
  return v + t * w + cross(u, t);
}

static float wrap360(float deg) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 below.
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // A tiny negative angle plus 360 can round to 360 itself; snapping to 0 keeps the result below
  // 360.
  if (r >= 360.0f - 1e-4f) r = 0.0f;
  return r;
}

Vec3 Quat::eulerDegrees() const {
  // Inverse of q = qy * qx * qz: read pitch from the rotated forward's y, then the rest.
  const Quat q = normalized();
  const float sinX = std::clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
  float ex, ey, ez;
  // At a pitch of ±90 yaw and roll turn about the same axis, so roll is fixed at 0 and yaw takes
  // both: euler(90, 30, 10) reads back as (90, 20, 0).
  if (std::abs(sinX) > 0.99999f) {
    ex = std::asin(sinX);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    ez = 0.0f;
  } else {
    ex = std::asin(sinX);
    ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y));
    ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z));
  }
  return {wrap360(ex * kRadToDeg), wrap360(ey * kRadToDeg), wrap360(ez * kRadToDeg)};
}

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.normalized();
  if (f.lengthSquared() < 1e-12f) return identity();
  Vec3 r = cross(up, f);
  // With `up` parallel to f the cross product vanishes, so world z stands in: looking along +y
  // gives r = (-1, 0, 0).
  if (r.lengthSquared() < 1e-12f) r = cross(Vec3::forward(), f);
  r = r.normalized();
  const Vec3 u = cross(f, r);
  // Columns r, u, f form the rotation matrix; convert to a quaternion.
  const float m00 = r.x, m01 = u.x, m02 = f.x;
  const float m10 = r.y, m11 = u.y, m12 = f.y;
  const float m20 = r.z, m21 = u.z, m22 = f.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  // Each branch divides by four times a component known to be large, which avoids dividing by
  // nearly zero. The identity matrix has trace 3, so s = 4 and w = 1.
  if (trace > 0) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.normalized();
}

Quat slerp(Quat a, Quat b, float t) {
  float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // Flipping b keeps its rotation but makes the blend take the shorter arc.
  if (d < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Near-equal inputs make sin(theta) approach zero, so a normalized straight blend replaces the
  // division.
  if (d > 0.9995f) {
    return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .normalized();
  }
  const float theta = std::acos(d);
  const float sa = std::sin((1 - t) * theta) / std::sin(theta);
  const float sb = std::sin(t * theta) / std::sin(theta);
  return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

float angleBetween(Quat a, Quat b) {
  // Rounding can push the dot product past 1, where acos returns NaN.
  const float d = std::min(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w), 1.0f);
  return 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace hd
