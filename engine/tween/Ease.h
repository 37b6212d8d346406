#pragma once
// Easing: how a tween's progress (0 to 1 in time) maps to the share of the change done.
// Named curves, a curve given as keys in data, or any function.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/scene/FieldCodec.h"

namespace hd {

// Stored as its number in data, so the order is fixed: new names go at the end.
// Unset reads as Linear; it exists so data can say "no named easing, use the curve".
enum class Ease {
  Unset = 0,
  Linear = 1,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

// t is clamped to [0, 1]; every curve gives exactly 0 at 0 and 1 at 1. Back and
// elastic curves leave [0, 1] in between.
[[nodiscard]] float evaluate(Ease ease, float t);

// A custom curve as keys (time, value), sorted by time, joined smoothly without
// overshooting between keys (monotone cubic). Before the first key and after the last
// the curve holds their values. No keys: the straight line.
class EaseCurve {
 public:
  EaseCurve() = default;
  explicit EaseCurve(std::vector<Vec2> keys);

  [[nodiscard]] const std::vector<Vec2>& keys() const { return keys_; }
  [[nodiscard]] bool empty() const { return keys_.empty(); }
  [[nodiscard]] float evaluate(float t) const;

 private:
  std::vector<Vec2> keys_;
  std::vector<float> slopes_;  // one tangent per key
};

// What a tween is eased with: a named curve, a key curve or a function.
class Easing {
 public:
  // Implicit on purpose: `def.ease = Ease::OutQuad`, `= curve`, `= [](float t) {...}`.
  Easing(Ease ease = Ease::Linear) : ease_(ease) {}
  Easing(EaseCurve curve);
  template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Easing> &&
                                                    std::is_invocable_r_v<float, const F&, float>>>
  Easing(F fn) : fn_(std::move(fn)) {}

  [[nodiscard]] float operator()(float t) const;
  // True for the identity (Linear, Unset, an empty curve): lets a motion go straight
  // from distance to time without a search.
  [[nodiscard]] bool isLinear() const;

 private:
  Ease ease_ = Ease::Linear;
  std::shared_ptr<const EaseCurve> curve_;
  std::function<float(float)> fn_;
};

// A key curve in scene data: [[time, value], ...]; keys must rise in time.
template <>
struct FieldCodec<EaseCurve> {
  static void read(const Json& j, EaseCurve& out, LoadContext& ctx);
  static constexpr bool kNoReferences = true;
  static void remap(EaseCurve&, const RemapTable&) {}
};

}  // namespace hd
