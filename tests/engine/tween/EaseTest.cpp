/*
 * Checks how easing turns time into progress, for the named curves and for curves built from keys.
 * Named curves go through the free evaluate function, while an EaseCurve is evaluated directly,
 * wrapped in an Easing to ask whether it is linear, or filled from JSON by its FieldCodec. The
 * tests need no world and share no state, so each stands alone.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/tween/Ease.h"

using namespace hd;

namespace {

TEST(Ease, EveryNamedCurveRunsFromZeroToOne) {
  // The loop walks the enum's numeric values, so a curve is covered only while its value lies
  // between Unset and InOutBounce.
  for (int e = static_cast<int>(Ease::Unset); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const Ease ease = static_cast<Ease>(e);
    EXPECT_EQ(evaluate(ease, 0), 0.0f) << e;
    EXPECT_EQ(evaluate(ease, 1), 1.0f) << e;
    EXPECT_EQ(evaluate(ease, -3), 0.0f) << e << ": clamped";
    EXPECT_EQ(evaluate(ease, 7), 1.0f) << e;
    EXPECT_NEAR(evaluate(ease, 0.999f), 1.0f, 0.1f) << e << ": no jump at the end";
    EXPECT_NEAR(evaluate(ease, 0.001f), 0.0f, 0.1f) << e << ": none at the start";
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The expected values follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and
  // InOutSine at 0.25 is (1 - cos(45 degrees)) / 2 = 0.1464466.
  for (Case c : {Case{Ease::Linear, 0.3f, 0.3f}, Case{Ease::InQuad, 0.5f, 0.25f}, Case{Ease::OutQuad, 0.5f, 0.75f},
                 Case{Ease::InOutCubic, 0.5f, 0.5f}, Case{Ease::InOutSine, 0.25f, 0.1464466f},
                 Case{Ease::OutBounce, 0.5f, 0.765625f}, Case{Ease::InCubic, 0.5f, 0.125f}})
    EXPECT_NEAR(evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
  EXPECT_LT(evaluate(Ease::InBack, 0.2f), 0.0f) << "back curves swing past their ends";
  EXPECT_GT(evaluate(Ease::OutElastic, 0.2f), 1.0f);
  EXPECT_EQ(evaluate(static_cast<Ease>(999), 0.4f), 0.4f) << "an unknown number from data eases linearly";
}

TEST(EaseCurve, PassesItsKeysWithoutOvershootAndHoldsItsEnds) {
  const EaseCurve curve({{0, 0}, {0.2f, 0.8f}, {0.6f, 0.9f}, {1, 1}});
  EXPECT_FLOAT_EQ(curve.evaluate(0.2f), 0.8f);
  EXPECT_FLOAT_EQ(curve.evaluate(0.6f), 0.9f);
  float last = 0;
  for (int i = 0; i <= 100; ++i) {
    const float v = curve.evaluate(static_cast<float>(i) / 100);
    EXPECT_GE(v, last) << "rising keys: never runs backwards (" << i << ")";
    EXPECT_LE(v, 1.0f);
    last = v;
  }
  EXPECT_EQ(curve.evaluate(-1), 0.0f);
  EXPECT_EQ(curve.evaluate(2), 1.0f);
  EXPECT_FLOAT_EQ(EaseCurve().evaluate(0.3f), 0.3f) << "no keys: the straight line";
  EXPECT_TRUE(Easing(EaseCurve()).isLinear());
  EXPECT_FALSE(Easing(curve).isLinear());
}

TEST(EaseCurve, ReadsFromDataAndRejectsBadKeys) {
  std::vector<std::string> errors;
  LoadContext ctx;
  ctx.file = "scenes/level.json";
  ctx.errors = &errors;
  EaseCurve curve;
  FieldCodec<EaseCurve>::read(Json::parse("[[0, 0], [0.5, 0.9], [1, 1]]"), curve, ctx);
  EXPECT_TRUE(errors.empty());
  EXPECT_FLOAT_EQ(curve.evaluate(0.5f), 0.9f);
  // In turn: a repeated time, a time that runs backwards, a key of three numbers, no list at all,
  // and text for a value. Each must add exactly one error and leave the earlier curve, which gives
  // 0.9 at 0.5 where a straight line would give 0.5.
  for (const char* bad : {"[[0, 0], [0, 1]]", "[[0.5, 0], [0.2, 1]]", "[[0, 0, 1]]", "3", "[[0, \"x\"]]"}) {
    errors.clear();
    FieldCodec<EaseCurve>::read(Json::parse(bad), curve, ctx);
    EXPECT_EQ(errors.size(), 1u) << bad;
    EXPECT_FLOAT_EQ(curve.evaluate(0.5f), 0.9f) << bad << ": the curve is kept";
  }
}

}  // namespace
