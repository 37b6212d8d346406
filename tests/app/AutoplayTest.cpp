// The autoplay player against the shipped levels: every template listed in the game
// scene is won, by the pointer and the buttons alone, within a bound of game time.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autoplay/AutoplayRun.h"
#include "support/GameScene.h"

namespace hd::test {
namespace {

// The templates in the order the game scene lists them, read from the scene file so a
// new level is tested without touching this file.
std::vector<std::string> shippedLevels() {
  std::ifstream in(std::string(HOLDRIVE_CONTENT_DIR) + "/scenes/game.json");
  const auto scene = nlohmann::json::parse(in, nullptr, false);
  std::vector<std::string> names;
  std::vector<const nlohmann::json*> stack{&scene};
  while (!stack.empty()) {
    const auto* node = stack.back();
    stack.pop_back();
    if (node->is_object()) {
      if (auto it = node->find("Levels"); it != node->end() && it->is_array()) {
        for (const auto& t : *it) names.push_back(t.get<std::string>().substr(std::string("template:").size()));
        return names;
      }
      for (const auto& [k, v] : node->items()) stack.push_back(&v);
    } else if (node->is_array()) {
      for (const auto& v : *node) stack.push_back(&v);
    }
  }
  return names;
}

// Generous next to the levels' lengths at full speed; a player that waits for ever, or
// a level that cannot be crossed, runs into it.
constexpr double kMaxSecondsPerLevel = 60;

class AutoplayWinsTemplate : public ::testing::TestWithParam<int> {};

TEST_P(AutoplayWinsTemplate, Template) {
  const int level = GetParam();
  GameScene scene(level);
  ASSERT_NE(scene.flow().currentLevel(), nullptr);
  const std::string name = scene.flow().currentLevel()->name;
  const auto result = playAutomatically(scene.world(), 1, nullptr, kMaxSecondsPerLevel);
  ASSERT_EQ(result.attempts.size(), 1u) << name;
  const auto& a = result.attempts[0];
  EXPECT_EQ(a.outcome, "complete") << describeAttempt(a);
  EXPECT_EQ(a.templateName, name);
  EXPECT_LT(a.seconds, kMaxSecondsPerLevel);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, AutoplayWinsTemplate,
                         ::testing::Range(1, static_cast<int>(shippedLevels().size()) + 1),
                         [](const ::testing::TestParamInfo<int>& testCase) {
                           const auto names = shippedLevels();
                           return names[static_cast<std::size_t>(testCase.param - 1)];
                         });

TEST(Autoplay, MovesOnAfterAWinAndPrintsEachAttempt) {
  GameScene scene(1);
  const auto result = playAutomatically(scene.world(), 2, nullptr, kMaxSecondsPerLevel);
  ASSERT_EQ(result.attempts.size(), 2u);
  EXPECT_EQ(result.attempts[0].outcome, "complete");
  EXPECT_EQ(result.attempts[0].shownLevel, 1);
  EXPECT_EQ(result.attempts[1].shownLevel, 2);
  EXPECT_NE(result.attempts[0].templateName, result.attempts[1].templateName);
  const std::string line = describeAttempt(result.attempts[0]);
  EXPECT_NE(line.find("level 1"), std::string::npos) << line;
  EXPECT_NE(line.find(result.attempts[0].templateName), std::string::npos) << line;
  EXPECT_NE(line.find("complete"), std::string::npos) << line;
}

}  // namespace
}  // namespace hd::test
