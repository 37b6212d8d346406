// Every level the game lists must load with its references resolved and hold what the
// flow controller builds on; the checker names what a broken one lacks.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "game/flow/Level.h"
#include "game/flow/LevelCheck.h"
#include "support/GameScene.h"
#include "support/TestWorld.h"

using namespace hd;

namespace {

// The flow controller's component in the shipped game scene.
Json flowController() {
  // An unreadable scene gives back a null Json, for which `contains` is false; the level list is
  // then empty and `ListHoldsTheFallbackTemplate` fails with a message.
  Json scene;
  std::string error;
  if (!readJsonFile(std::filesystem::path(HOLDRIVE_CONTENT_DIR) / "scenes/game.json", scene, error)) return {};
  Json found;
  // A `std::function` captured by reference lets the lambda call itself. With several matching
  // components the last one visited is kept, because each match overwrites `found`.
  std::function<void(const Json&)> walk = [&](const Json& o) {
    if (o.is_array()) {
      for (const Json& x : o) walk(x);
      return;
    }
    if (!o.is_object()) return;
    if (auto cs = o.find("components"); cs != o.end() && cs->is_array())
      for (const Json& c : *cs)
        if (c.value("type", "") == "MainMenuScript") found = c;
    // Entities nest under "children" and the scene lists its own under "objects"; following both
    // reaches the controller at whatever depth it sits.
    if (auto ch = o.find("children"); ch != o.end()) walk(*ch);
    if (auto obs = o.find("objects"); obs != o.end()) walk(*obs);
  };
  walk(scene);
  return found;
}

// Gives the bare names that `Assets::get` takes, in the order the scene lists them. It reads the
// file again on each call, and needs no world, so it can also supply the test parameters before
// any test runs.
std::vector<std::string> shippedLevels() {
  std::vector<std::string> names;
  const Json flow = flowController();
  if (flow.contains("Levels"))
    for (const Json& ref : flow["Levels"]) {
      // `rfind` with position 0 matches only at the start, and the prefix is 9 characters long:
      // "template:Level08" becomes "Level08", while a name without the prefix passes unchanged.
      const std::string s = ref.get<std::string>();
      names.push_back(s.rfind("template:", 0) == 0 ? s.substr(9) : s);
    }
  return names;
}

TEST(ShippedLevels, ListHoldsTheFallbackTemplate) {
  const Json flow = flowController();
  ASSERT_TRUE(flow.is_object()) << "no MainMenuScript in the game scene";
  // Levels are numbered from 1 and the fallback is the one after `totalLastApkLevel`. With the
  // default of 50 that is template 51, so the list needs at least 51 entries.
  const int lastApk = flow.value("totalLastApkLevel", 50);
  EXPECT_GE(shippedLevels().size(), static_cast<std::size_t>(lastApk + 1));
  // This floor also catches an empty list, with which the parameterised suite below would have no
  // levels to run on.
  EXPECT_GE(shippedLevels().size(), 60u);
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedLevel, LoadsAndHoldsItsLevelPathAndFinish) {
  // A new world per level, so nothing loaded for an earlier one can satisfy a reference of this
  // one.
  auto tw = test::TestWorld::withShippedContent();
  Template* level = tw->world().assets().get<Template>(GetParam());
  ASSERT_NE(level, nullptr) << tw->world().assets().lastError();
  ASSERT_NE(level->root, nullptr);
  EXPECT_EQ(level->root->name, GetParam()) << "references inside the level name its root";
  // An empty answer from the checker means the level can be built and played; otherwise the text
  // is the reason, which the failure message then shows.
  EXPECT_EQ(checkLevelTemplate(*level->root), "");
}

// The level name doubles as the test name, so gtest requires it to be unique in the list and made
// of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(All, ShippedLevel, ::testing::ValuesIn(shippedLevels()),
                         [](const auto& testCase) { return testCase.param; });

// One faulty level. `what` is also the test name, and the value "noLevel" makes the test leave out
// the Level component.
struct Broken {
  std::string what;
  std::string children;  // the level's children, as JSON
  std::string reason;    // part of the checker's answer
};

// Two points running from the origin to 40 along z. The start at the origin matters: the checker
// has a reason of its own for a path that begins elsewhere, as "pathAway" shows with x at 5.
const char* const kPath = R"({"name": "Path", "components": [{"type": "PathContainer"}],
  "children": [{"name": "P0", "position": [0, 0, 0]}, {"name": "P1", "position": [0, 0, 40]}]})";
const char* const kFinish = R"({"name": "Finish", "components": [{"type": "FinishPointSc"}]})";

class BrokenLevel : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenLevel, IsNamedWithTheReason) {
  const Broken& b = GetParam();
  test::TestWorld tw;
  const bool withLevel = b.what != "noLevel";
  // The file is put together from text: `children` lands between the brackets as it stands, so it
  // must be a comma-separated list of objects or empty.
  tw.write("levels/Broken.json", std::string(R"({"name": "Broken", "components": [)") +
                                     (withLevel ? R"({"type": "Level"})" : "") + R"(], "children": [)" + b.children +
                                     "]}");
  Template* level = tw.world().assets().get<Template>("Broken");
  // The faulty levels still load. Loading checks that references resolve; whether the level can be
  // played is left to `checkLevelTemplate`.
  ASSERT_NE(level, nullptr) << tw.world().assets().lastError();
  const std::string reason = checkLevelTemplate(*level->root);
  EXPECT_NE(reason.find(b.reason), std::string::npos) << reason;
}

// Apart from "noLevel", which has no children at all, each row spoils one thing and keeps the rest
// whole. In "pathAway" the two adjacent raw strings join into one list, path and then finish, so
// the finish is there and the origin is what remains to be named.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenLevel,
    ::testing::Values(Broken{"noLevel", "", "no Level component"},
                      Broken{"noPath", kFinish, "0 path containers for the player"},
                      Broken{"twoPaths", std::string(kPath) + "," + kPath + "," + kFinish,
                             "2 path containers for the player"},
                      Broken{"noFinish", kPath, "0 finish points"},
                      Broken{"pathAway",
                             R"({"name": "Path", "components": [{"type": "PathContainer"}], "children": [
                                {"name": "P0", "position": [5, 0, 0]}, {"name": "P1", "position": [5, 0, 40]}]},)"
                             R"({"name": "Finish", "components": [{"type": "FinishPointSc"}]})",
                             "does not start at the level's origin"}),
    [](const auto& testCase) { return testCase.param.what; });

TEST(BrokenLevel, AKeptCheckIsForgottenWithItsTemplate) {
  // The flow keeps each template's check; a template put in place of another under the
  // same name is checked afresh, though it may sit at the old one's address.
  test::TestWorld tw;
  tw.write("levels/Broken.json", R"({"name": "Broken", "components": [], "children": []})");
  Template* broken = tw.world().assets().get<Template>("Broken");
  ASSERT_NE(broken, nullptr);
  LevelChecks& checks = tw.world().service<LevelChecks>();
  // The first question fills the service's memory for this template, which the replacement below
  // has to invalidate.
  EXPECT_NE(checks.of(*broken).find("no Level component"), std::string::npos);
  auto fixed = std::make_unique<Template>();
  fixed->root = std::make_unique<Entity>("Broken");
  fixed->root->add<Level>();
  Template& replaced = tw.world().assets().add<Template>("Broken", std::move(fixed));
  // The replacement has a Level but no path or finish, so its answer need not be empty; what must
  // be gone is the old reason.
  EXPECT_EQ(checks.of(replaced).find("no Level component"), std::string::npos) << checks.of(replaced);
}

// Road exists but has no child called Nowhere. A reference that cannot be resolved makes `get`
// return null rather than a half-connected template.
TEST(BrokenLevel, DanglingReferenceFailsTheLoadAndSaysWhere) {
  test::TestWorld tw;
  tw.write("levels/Dangling.json", R"({"name": "Dangling", "components": [{"type": "Level"}], "children": [
    {"name": "Road", "components": [{"type": "LaneManager", "cars": "@Dangling/Road/Nowhere"}]}]})");
  EXPECT_EQ(tw.world().assets().get<Template>("Dangling"), nullptr);
  EXPECT_NE(tw.world().assets().lastError().find("Nowhere"), std::string::npos) << tw.world().assets().lastError();
}

}  // namespace

namespace {

// A level without a finish listed in place of the second template: the flow controller
// names it and builds the third instead.
TEST(LevelCheckAtLoad, ABrokenTemplateIsNamedAndTheNextOneBuilt) {
  test::GameScene g(2);
  Json broken = Json::array({Json::parse(R"({"name": "NoFinish", "components": [{"type": "Level"}], "children": [
    {"name": "Path", "components": [{"type": "PathContainer"}],
     "children": [{"name": "P0"}, {"name": "P1", "position": [0, 0, 40]}]}]})")});
  // Built in memory from an array holding one object, so there is exactly one root to move into
  // the template. P0 gives no position and so rests on the default one.
  LoadedObjects loaded = loadObjects(broken, "NoFinish.json", g.world().assets());
  ASSERT_TRUE(loaded.errors.empty()) << joinErrors(loaded.errors);
  // Declared after `g` and therefore destroyed before it; the scene's list must not be left
  // pointing here when the test ends.
  Template bad;
  bad.name = "NoFinish";
  bad.root = std::move(loaded.roots.front());
  ASSERT_GE(g.flow().Levels.size(), 3u);
  const std::string third = g.flow().Levels[2]->root->name;
  g.flow().Levels[1] = &bad;

  // The scene was made with level 2 stored, which is index 1 of the list and now the level without
  // a finish.
  g.flow().LoadCurrentLevel();
  g.tw().step();
  EXPECT_TRUE(g.tw().log().contains("level template 2 (NoFinish) has 0 finish points")) << "the reason is logged";
  ASSERT_NE(g.flow().currentLevel(), nullptr);
  EXPECT_EQ(g.flow().currentLevel()->name, third);
  EXPECT_NE(g.car().finishobj.get(), nullptr);
  g.flow().Levels[1] = nullptr;  // before `bad` goes
}

}  // namespace
