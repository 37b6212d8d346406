#pragma once
// Column-major 4×4 matrices as OpenGL wants them, only what the renderer needs.
#include <array>
#include <cmath>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace hd::front {

struct Mat4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  float& at(int row, int col) { return m[static_cast<std::size_t>(col * 4 + row)]; }
  [[nodiscard]] float at(int row, int col) const { return m[static_cast<std::size_t>(col * 4 + row)]; }

  static Mat4 identity() { return {}; }

  // Translation × rotation × scale, the pose of an entity relative to its parent.
  static Mat4 trs(Vec3 t, Quat q, Vec3 s) {
    const Vec3 x = q.rotate({1, 0, 0}) * s.x, y = q.rotate({0, 1, 0}) * s.y, z = q.rotate({0, 0, 1}) * s.z;
    Mat4 r;
    r.m = {x.x, x.y, x.z, 0, y.x, y.y, y.z, 0, z.x, z.y, z.z, 0, t.x, t.y, t.z, 1};
    return r;
  }

  // GL clip space from a right-handed view space that looks down −z.
  static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ) {
    const float f = 1.0f / std::tan(fovYDegrees * kDegToRad / 2);
    Mat4 r;
    r.m = {f / aspect,
           0,
           0,
           0,
           0,
           f,
           0,
           0,
           0,
           0,
           (farZ + nearZ) / (nearZ - farZ),
           -1,
           0,
           0,
           2 * farZ * nearZ / (nearZ - farZ),
           0};
    return r;
  }

  static Mat4 ortho(float left, float right, float bottom, float top) {
    Mat4 r;
    r.m = {2 / (right - left),
           0,
           0,
           0,
           0,
           2 / (top - bottom),
           0,
           0,
           0,
           0,
           -1,
           0,
           -(right + left) / (right - left),
           -(top + bottom) / (top - bottom),
           0,
           1};
    return r;
  }

  // The view of a camera at `eye` turned by `q`: the game's cameras look along their
  // +z, GL's along −z, so the forward axis is flipped here and nowhere else.
  static Mat4 view(Vec3 eye, Quat q) {
    const Vec3 r = q.rotate({1, 0, 0}), u = q.rotate({0, 1, 0}), f = q.rotate({0, 0, 1});
    Mat4 v;
    v.m = {r.x, u.x, -f.x, 0, r.y, u.y, -f.y, 0, r.z, u.z, -f.z, 0, -dot(r, eye), -dot(u, eye), dot(f, eye), 1};
    return v;
  }

  Mat4 operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
      for (int row = 0; row < 4; ++row) {
        float s = 0;
        for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, c);
        r.at(row, c) = s;
      }
    return r;
  }

  // The same product for two poses (last rows 0, 0, 0, 1), as the tree walk multiplies
  // thousands a frame: the terms the last rows make zero are left out, the rest are
  // summed in the same order, so every element comes out the same.
  [[nodiscard]] Mat4 timesPose(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
      for (int row = 0; row < 3; ++row) {
        float s = at(row, 0) * o.at(0, c) + at(row, 1) * o.at(1, c) + at(row, 2) * o.at(2, c);
        if (c == 3) s += at(row, 3);
        r.at(row, c) = s;
      }
      r.at(3, c) = c == 3 ? 1.0f : 0.0f;
    }
    return r;
  }

  [[nodiscard]] Vec3 transformPoint(Vec3 p) const {
    return {at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3),
            at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3),
            at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3)};
  }
  [[nodiscard]] Vec3 column(int c) const { return {at(0, c), at(1, c), at(2, c)}; }

  // The inverse transpose of the upper 3×3, for normals under non-uniform scale; rows
  // of the result are returned as three columns ready for a shader's mat3.
  void normalMatrix(float out[9]) const {
    const float a = at(0, 0), b = at(0, 1), c = at(0, 2), d = at(1, 0), e = at(1, 1), f = at(1, 2), g = at(2, 0),
                h = at(2, 1), i = at(2, 2);
    const float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    const float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    if (std::fabs(det) < 1e-12f) det = 1e-12f;
    const float k = 1 / det;
    // (M⁻¹)ᵀ is the cofactor matrix over the determinant; stored column-major.
    const float cof[9] = {A, B, C, D, E, F, G, H, I};  // row-major
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) out[col * 3 + row] = cof[row * 3 + col] * k;
  }
};

}  // namespace hd::front
