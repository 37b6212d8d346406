/*
 * Maps progress to an eased share by a formula picked from the enum, by a cubic through keys, or
 * by a function; an Easing asks its function first, then its curve, then the named ease. EaseCurve
 * does its costly work once, sorting keys and fitting a tangent to each, so evaluating only finds
 * a span and blends its two ends. The data reader is stricter than the constructor: it refuses
 * keys out of order instead of sorting them, and a failed read leaves the target as it was.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FloatRange.h"

namespace hd {

namespace {

constexpr float kPi = 3.14159265358979323846f;

// Four parabolas that meet at height 1. Since n1 is d1 squared, the second, centred on 1.5 / d1
// with its low point at 0.75, starts at 0.5 * 0.5 + 0.75 = 1, just where the first ends.
float outBounce(float t) {
  constexpr float n1 = 7.5625f, d1 = 2.75f;
  if (t < 1 / d1) return n1 * t * t;
  if (t < 2 / d1) {
    t -= 1.5f / d1;
    return n1 * t * t + 0.75f;
  }
  if (t < 2.5f / d1) {
    t -= 2.25f / d1;
    return n1 * t * t + 0.9375f;
  }
  t -= 2.625f / d1;
  return n1 * t * t + 0.984375f;
}

float power(float t, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= t;
  return r;
}

float inPow(float t, int n) { return power(t, n); }
float outPow(float t, int n) { return 1 - power(1 - t, n); }
float inOutPow(float t, int n) { return t < 0.5f ? power(2, n - 1) * power(t, n) : 1 - power(-2 * t + 2, n) / 2; }

}  // namespace

float evaluate(Ease ease, float t) {
  // The ends are answered before the formulas because some miss them: InExpo at 0 would give
  // 2^-10, about 0.001.
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  // c3 is c1 + 1 so that InBack reaches c3 - c1 = 1 at the end; at t = 0.5 it dips to about
  // -0.088.
  constexpr float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1;
  // Sine periods: with t * 10 in the phase, c4 gives one swing per 0.3 of t; with 20 * t, c5 gives
  // one per 0.225.
  constexpr float c4 = 2 * kPi / 3, c5 = 2 * kPi / 4.5f;
  switch (ease) {
    case Ease::Unset:
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
      return std::sin(t * kPi / 2);
    case Ease::InOutSine:
      return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InQuad:
      return inPow(t, 2);
    case Ease::OutQuad:
      return outPow(t, 2);
    case Ease::InOutQuad:
      return inOutPow(t, 2);
    case Ease::InCubic:
      return inPow(t, 3);
    case Ease::OutCubic:
      return outPow(t, 3);
    case Ease::InOutCubic:
      return inOutPow(t, 3);
    case Ease::InQuart:
      return inPow(t, 4);
    case Ease::OutQuart:
      return outPow(t, 4);
    case Ease::InOutQuart:
      return inOutPow(t, 4);
    case Ease::InQuint:
      return inPow(t, 5);
    case Ease::OutQuint:
      return outPow(t, 5);
    case Ease::InOutQuint:
      return inOutPow(t, 5);
    case Ease::InExpo:
      return std::pow(2.0f, 10 * t - 10);
    case Ease::OutExpo:
      return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      return t < 0.5f ? std::pow(2.0f, 20 * t - 10) / 2 : (2 - std::pow(2.0f, -20 * t + 10)) / 2;
    case Ease::InCirc:
      return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
      return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - (-2 * t + 2) * (-2 * t + 2)) + 1) / 2;
    case Ease::InElastic:
      return -std::pow(2.0f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * c4);
    case Ease::OutElastic:
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    case Ease::InOutElastic:
      // At t = 0.5 the sine is -1 in both branches, so both give 0.5 and the halves join.
      return t < 0.5f ? -(std::pow(2.0f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c5)) / 2
                      : (std::pow(2.0f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c5)) / 2 + 1;
    case Ease::InBack:
      return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack:
      return 1 + c3 * power(t - 1, 3) + c1 * power(t - 1, 2);
    case Ease::InOutBack:
      return t < 0.5f ? (power(2 * t, 2) * ((c2 + 1) * 2 * t - c2)) / 2
                      : (power(2 * t - 2, 2) * ((c2 + 1) * (t * 2 - 2) + c2) + 2) / 2;
    case Ease::InBounce:
      // The outgoing bounce mirrored in both time and value.
      return 1 - outBounce(1 - t);
    case Ease::OutBounce:
      return outBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1 - outBounce(1 - 2 * t)) / 2 : (1 + outBounce(2 * t - 1)) / 2;
  }
  return t;  // a number outside the enum (bad data) eases linearly
}

// --- EaseCurve ---

EaseCurve::EaseCurve(std::vector<Vec2> keys) : keys_(std::move(keys)) {
  // Stable, so of keys sharing a time the first given survives the erase below: (0.5, 1), (0.5, 2)
  // keeps 1. Distinct times also keep the slope divisions from dividing by zero.
  std::stable_sort(keys_.begin(), keys_.end(), [](Vec2 a, Vec2 b) { return a.x < b.x; });
  keys_.erase(std::unique(keys_.begin(), keys_.end(), [](Vec2 a, Vec2 b) { return a.x == b.x; }), keys_.end());
  const std::size_t n = keys_.size();
  slopes_.assign(n, 0.0f);
  if (n < 2) return;
  // Fritsch-Carlson tangents: the curve between two keys never leaves their range, so
  // a curve whose keys only rise never runs backwards.
  std::vector<float> d(n - 1);
  for (std::size_t k = 0; k + 1 < n; ++k) d[k] = (keys_[k + 1].y - keys_[k].y) / (keys_[k + 1].x - keys_[k].x);
  slopes_[0] = d[0];
  slopes_[n - 1] = d[n - 2];
  // The mean of the neighbouring slopes, or flat where they change sign or one is zero, so a peak
  // key stays the peak.
  for (std::size_t k = 1; k + 1 < n; ++k) slopes_[k] = d[k - 1] * d[k] > 0 ? (d[k - 1] + d[k]) / 2 : 0.0f;
  for (std::size_t k = 0; k + 1 < n; ++k) {
    if (d[k] == 0) {
      slopes_[k] = slopes_[k + 1] = 0;
      continue;
    }
    const float a = slopes_[k] / d[k], b = slopes_[k + 1] / d[k];
    const float h = a * a + b * b;
    // Tangents are held within three times the span's slope, taken together. With span slopes 1
    // and 9 the middle tangent starts at 5; in the first span h = 1 + 25 = 26, and the pair
    // shrinks to about 0.59 and 2.94.
    if (h > 9) {
      const float tau = 3 / std::sqrt(h);
      slopes_[k] = tau * a * d[k];
      slopes_[k + 1] = tau * b * d[k];
    }
  }
}

float EaseCurve::evaluate(float t) const {
  if (keys_.empty()) return std::clamp(t, 0.0f, 1.0f);
  // Written negated so that NaN gets the first key's value. Past these two tests t lies strictly
  // between the end keys, so keys k and k + 1 below both exist.
  if (!(t > keys_.front().x)) return keys_.front().y;
  if (t >= keys_.back().x) return keys_.back().y;
  const auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, Vec2 k) { return v < k.x; });
  const std::size_t k = static_cast<std::size_t>(it - keys_.begin()) - 1;
  const Vec2 a = keys_[k], b = keys_[k + 1];
  const float h = b.x - a.x;
  const float s = (t - a.x) / h;
  const float s2 = s * s, s3 = s2 * s;
  // Tangents are per unit of t while s runs 0 to 1 across the span, hence the factor h.
  return (2 * s3 - 3 * s2 + 1) * a.y + (s3 - 2 * s2 + s) * h * slopes_[k] + (-2 * s3 + 3 * s2) * b.y +
         (s3 - s2) * h * slopes_[k + 1];
}

// --- Easing ---

Easing::Easing(EaseCurve curve) : curve_(std::make_shared<const EaseCurve>(std::move(curve))) {}

float Easing::operator()(float t) const {
  if (fn_) return fn_(t);
  if (curve_) return curve_->evaluate(t);
  return evaluate(ease_, t);
}

// A function cannot be inspected, so it counts as not linear; so does a curve with keys, even if
// they lie on a straight line.
bool Easing::isLinear() const {
  if (fn_) return false;
  if (curve_) return curve_->empty();
  return ease_ == Ease::Linear || ease_ == Ease::Unset;
}

// --- data ---

void FieldCodec<EaseCurve>::read(const Json& j, EaseCurve& out, LoadContext& ctx) {
  if (j.is_null()) {
    out = EaseCurve{};
    return;
  }
  std::vector<Vec2> keys;
  bool ok = j.is_array();
  if (ok) {
    for (const auto& key : j) {
      if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number() ||
          !fitsFloat(key[0].get<double>()) || !fitsFloat(key[1].get<double>())) {
        ok = false;
        break;
      }
      const Vec2 k{key[0].get<float>(), key[1].get<float>()};
      // Compared after narrowing to float, so two times that differ only as doubles are refused as
      // equal.
      if (!std::isfinite(k.x) || !std::isfinite(k.y) || (!keys.empty() && k.x <= keys.back().x)) {
        ok = false;
        break;
      }
      keys.push_back(k);
    }
  }
  if (!ok) {
    ctx.fail("expected a curve [[time, value], ...] with rising times");
    return;
  }
  out = EaseCurve(std::move(keys));
}

}  // namespace hd
