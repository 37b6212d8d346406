// The shipped levels as a whole: the autoplay player wins every one of them whatever
// the random source draws (take-off points, gate times), the generated ones get harder
// with their number apart from the named breathers (longer, more stops, more of the time
// spent waiting, narrower windows), and none of the generated ones is won by holding
// the whole way.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayRun.h"
#include "engine/core/Random.h"
#include "support/GameScene.h"

namespace hd::test {
namespace {

constexpr int kFirstGenerated = 8;

struct Shipped {
  std::string name;
  bool generated = false;
  bool breather = false;
};

// The templates in the game scene's order, with what their files say of them.
std::vector<Shipped> shippedLevels() {
  std::ifstream in(std::string(HOLDRIVE_CONTENT_DIR) + "/scenes/game.json");
  const auto scene = nlohmann::json::parse(in, nullptr, false);
  std::vector<Shipped> out;
  std::vector<const nlohmann::json*> stack{&scene};
  while (!stack.empty() && out.empty()) {
    const auto* node = stack.back();
    stack.pop_back();
    if (node->is_object()) {
      if (auto it = node->find("Levels"); it != node->end() && it->is_array()) {
        for (const auto& t : *it) {
          Shipped s;
          s.name = t.get<std::string>().substr(std::string("template:").size());
          std::ifstream level(std::string(HOLDRIVE_CONTENT_DIR) + "/levels/" + s.name + ".json");
          const auto j = nlohmann::json::parse(level, nullptr, false);
          const std::string madeBy = j.is_object() ? j.value("// made by", "") : "";
          s.generated = madeBy.find("levelgen") != std::string::npos;
          s.breather = madeBy.find("a breather") != std::string::npos;
          out.push_back(s);
        }
        break;
      }
      for (const auto& [k, v] : node->items()) stack.push_back(&v);
    } else if (node->is_array()) {
      for (const auto& v : *node) stack.push_back(&v);
    }
  }
  return out;
}

// Every level in a row from the first, one attempt each: a loss shows as the attempt
// that is not "complete".
std::vector<AttemptResult> playThrough(std::uint64_t seed, float dt) {
  GameScene scene(1);
  scene.world().setFixedDelta(dt);
  scene.world().random().seed(seed);
  const int levels = static_cast<int>(shippedLevels().size());
  return playAutomatically(scene.world(), levels, nullptr, 90).attempts;
}

// Spearman's rank correlation of two equally long series (no ties expected).
double rankCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
  auto ranks = [](const std::vector<double>& v) {
    std::vector<std::size_t> order(v.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t i, std::size_t j) { return v[i] < v[j]; });
    std::vector<double> r(v.size());
    for (std::size_t k = 0; k < order.size(); ++k) r[order[k]] = static_cast<double>(k);
    return r;
  };
  const auto ra = ranks(a), rb = ranks(b);
  const double n = static_cast<double>(a.size());
  double d2 = 0;
  for (std::size_t i = 0; i < ra.size(); ++i) d2 += (ra[i] - rb[i]) * (ra[i] - rb[i]);
  return 1 - 6 * d2 / (n * (n * n - 1));
}

// Take-off points and gate times are drawn at run time, so a level is proven winnable
// only over many draws. The seeds run at a phone's 120 frames a second; the
// per-template test beside this one plays at the game's own fixed step.
class AutoplayWinsEverySeed : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayWinsEverySeed, AllLevels) {
  const auto attempts = playThrough(static_cast<std::uint64_t>(GetParam()), 1.0f / 120.0f);
  for (const auto& a : attempts)
    EXPECT_EQ(a.outcome, "complete") << "seed " << GetParam() << ": " << describeAttempt(a);
  EXPECT_EQ(attempts.size(), shippedLevels().size());
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayWinsEverySeed, ::testing::Range(1, 17));

TEST(ShippedLevels, GeneratedLevelsGetHarderApartFromTheBreathers) {
  const auto attempts = playThrough(12345, 1.0f / 120.0f);
  const auto levels = shippedLevels();
  for (const auto& a : attempts) ASSERT_EQ(a.outcome, "complete") << describeAttempt(a);
  ASSERT_EQ(attempts.size(), levels.size());
  std::vector<double> number, seconds, stops, narrowness, waiting, figure;
  int breathers = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    if (!levels[i].generated) continue;
    if (levels[i].breather) {
      ++breathers;
      continue;
    }
    const auto& a = attempts[i];
    number.push_back(static_cast<double>(i));
    seconds.push_back(a.seconds);
    stops.push_back(a.stops + 0.001 * static_cast<double>(i));  // ties broken by place
    narrowness.push_back(-a.narrowestWindow + 0.0001 * static_cast<double>(i));
    const double share = a.seconds > 0 ? a.waitingSeconds / a.seconds : 0;
    waiting.push_back(share);
    figure.push_back(difficultyFigure(a.stops, share, a.narrowestWindow));
  }
  ASSERT_GT(number.size(), 20u);
  EXPECT_GT(breathers, 0) << "the rules name breathers; none was found in the level files";
  EXPECT_GE(rankCorrelation(number, seconds), 0.8);
  EXPECT_GE(rankCorrelation(number, stops), 0.6);
  EXPECT_GE(rankCorrelation(number, narrowness), 0.5);
  EXPECT_GE(rankCorrelation(number, waiting), 0.6);
  EXPECT_GE(rankCorrelation(number, figure), 0.8);
  // From about 8 seconds at the first generated level to half a minute or more at the end.
  EXPECT_GE(attempts[kFirstGenerated - 1].seconds, 6.0);
  EXPECT_LE(attempts[kFirstGenerated - 1].seconds, 11.0);
  EXPECT_GE(attempts.back().seconds, 30.0);
  EXPECT_LE(attempts.back().seconds, 45.0);
}

// A player who holds from play to the end crashes on every generated level.
class HoldingAllTheWay : public ::testing::TestWithParam<int> {};

TEST_P(HoldingAllTheWay, Crashes) {
  const auto levels = shippedLevels();
  for (int level = GetParam(); level <= static_cast<int>(levels.size()); level += 4) {
    if (!levels[static_cast<std::size_t>(level - 1)].generated) continue;
    GameScene scene(level);
    scene.pressPlay();
    scene.holdUntilOutcome(90);
    EXPECT_TRUE(GameManager::of(scene.world()).isGameOver)
        << levels[static_cast<std::size_t>(level - 1)].name << " is won by holding";
    EXPECT_FALSE(GameManager::of(scene.world()).isGameComplete) << levels[static_cast<std::size_t>(level - 1)].name;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFourthFrom, HoldingAllTheWay, ::testing::Range(1, 5));

}  // namespace
}  // namespace hd::test
