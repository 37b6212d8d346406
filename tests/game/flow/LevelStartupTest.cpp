/*
 * Checks what the flow controller does on its first frame: migrating old progress, choosing and
 * building a level, colouring the world and perhaps opening the rating popup. Most tests follow
 * one order: write the store, load the scene, adjust the controller if needed, then step. The
 * controller can be found after the load but has not acted yet, so values set in that gap still
 * count. Results are read from the store, the log and the built level.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationController.h"
#include "engine/assets/Material.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSettings.h"
#include "game/flow/Level.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

// A 0 in `shown` or `template_` means the value is not written at all, which is how a fresh
// install is made. `expected` is the template number after the migration.
struct Migration {
  const char* what;
  int shown, template_;
  bool flag;
  int expected;
};

class MigrationCases : public ::testing::TestWithParam<Migration> {};

// The migration runs on the flow controller's first frame: write the stored progress
// into a fresh world's store before that frame.
TEST_P(MigrationCases, MovesPlayersPastTheOldTemplatesOnce) {
  const Migration& m = GetParam();
  auto tw = test::TestWorld::withShippedContent();
  if (m.shown) GameManager::of(tw->world()).displayPlayerLevel = m.shown;
  if (m.template_) GameManager::of(tw->world()).playerLevel = m.template_;
  // Written even when false, so each row states its own starting point.
  GameManager::of(tw->world()).isLevelUpgraded100 = m.flag;
  tw->load("game");
  tw->step();
  // Templates past the shipped list fall back; compare the stored value the migration
  // left before the fallback by reading the log lines.
  const std::string after =
      "After displayLevel " + std::to_string(m.shown ? m.shown : 1) + "  playerLevel " + std::to_string(m.expected);
  EXPECT_TRUE(tw->log().contains(after)) << after;
  // The flag ends up set in every row, including those where no level moved.
  EXPECT_TRUE(GameManager::of(tw->world()).isLevelUpgraded100);
  EXPECT_EQ(GameManager::of(tw->world()).displayPlayerLevel, m.shown ? m.shown : 1) << "the shown level never changes";
}

// The move needs a shown level above 50 and a clear flag: 63 goes from template 17 to 51, exactly
// 50 stays at 17, and 63 with the flag already set stays at 17 too.
INSTANTIATE_TEST_SUITE_P(Cases, MigrationCases,
                         ::testing::Values(Migration{"fresh", 0, 0, false, 1}, Migration{"past", 63, 17, false, 51},
                                           Migration{"exactly50", 50, 17, false, 17},
                                           Migration{"alreadyDone", 63, 17, true, 17}),
                         [](const auto& c) { return std::string(c.param.what); });

TEST(LevelStartup, FreshInstallBuildsTheFirstTemplateAndSaysSo) {
  GameScene g;
  EXPECT_TRUE(g.tw().log().contains("Before displayLevel 1  playerLevel 1"));
  EXPECT_EQ(g.flow().LevelText->text, "Level 1");
  ASSERT_NE(g.flow().currentLevel(), nullptr);
  // The built level hangs under `levelContent`, not at the scene's root.
  EXPECT_EQ(g.flow().currentLevel()->parent(), g.flow().levelContent.get());
  EXPECT_NE(g.flow().currentLevel()->get<Level>(), nullptr);
  EXPECT_FALSE(g.flow().rewaredAdbtn->activeSelf());
  EXPECT_FALSE(g.flow().SkipLevelAdBtn->activeSelf());
  EXPECT_EQ(g.flow().SoundImg->sprite.get(), g.flow().SoundOn.get());
  EXPECT_NE(g.car().finishobj.get(), nullptr);
}

TEST(LevelStartup, MigrationRunsOnceAndLaterStartsChangeNothing) {
  GameScene g;
  // The scene's own first frame has already set the flag. Without it, a shown level of 63 would
  // now move the template from 2 to 51.
  GameManager::of(g.world()).displayPlayerLevel = 63;
  GameManager::of(g.world()).playerLevel = 2;
  g.world().loadScene("game");
  // Two frames: one for the requested load, one for the new controller's first.
  g.tw().step(2);
  EXPECT_EQ(GameManager::of(g.world()).playerLevel, 2) << "the flag is set, so no second migration";
}

// Stored levels outside the templates; kOnePastTheEnd stands for the count + 1.
constexpr int kOnePastTheEnd = 1 << 20;
// The parameter is a stored level, or the marker above, because the template count is not known
// until a scene has been loaded.
class FallbackCases : public ::testing::TestWithParam<int> {};

TEST_P(FallbackCases, OutOfRangeLevelsFallBackToTheFirstTemplateAfterTheOldOnes) {
  auto tw = test::TestWorld::withShippedContent();
  GameManager::of(tw->world()).isLevelUpgraded100 = true;
  tw->load("game");
  auto* flow = tw->world().findFirst<MainMenuScript>();
  // Written after the load, since the marker needs the list's size, and before the step that reads
  // it.
  GameManager::of(tw->world()).playerLevel =
      GetParam() == kOnePastTheEnd ? static_cast<int>(flow->Levels.size()) + 1 : GetParam();
  flow->totalLastApkLevel = 1;  // so the fallback, 2, names a shipped template
  tw->step();
  // The fallback is `totalLastApkLevel` + 1, so 1 + 1 = 2, and it replaces the bad number in the
  // store.
  EXPECT_EQ(GameManager::of(tw->world()).playerLevel, 2) << "stored";
  EXPECT_EQ(flow->currentLevel()->name, flow->Levels[1]->root->name);
}

// Two values below the first level and two above the last: 0, -3, the count plus one, and 1000.
INSTANTIATE_TEST_SUITE_P(Stored, FallbackCases, ::testing::Values(0, -3, kOnePastTheEnd, 1000));

TEST(LevelStartup, AFallbackPastTheTemplatesBuildsTheLastOneAndLogsIt) {
  auto tw = test::TestWorld::withShippedContent();
  GameManager::of(tw->world()).isLevelUpgraded100 = true;
  GameManager::of(tw->world()).playerLevel = 0;
  tw->load("game");
  auto* flow = tw->world().findFirst<MainMenuScript>();
  const int count = static_cast<int>(flow->Levels.size());
  flow->totalLastApkLevel = count + 10;  // a fallback past the shipped templates
  tw->step();
  // The fallback is stored as computed, count + 10 + 1, although no such template exists; only the
  // level that gets built is limited to the last one.
  EXPECT_EQ(GameManager::of(tw->world()).playerLevel, count + 11);
  ASSERT_NE(flow->currentLevel(), nullptr);
  EXPECT_EQ(flow->currentLevel()->name, flow->Levels.back()->root->name);
  EXPECT_TRUE(tw->log().contains("does not exist"));
}

TEST(LevelStartup, TwoLevelsInARowRecolourTheWorldAndTheFog) {
  GameScene g(1);
  g.world().loadScene("game");
  // Changed after the load is requested but before it is carried out, so the controller of the new
  // scene finds 2.
  GameManager::of(g.world()).playerLevel = 2;
  g.tw().step(2);
  // The expected colours come from the level that was built. Grass and trees share `TreeColor`,
  // and the fog takes the dark one.
  const Level* colours = g.flow().currentLevel()->get<Level>();
  EXPECT_EQ(g.flow().lightMat->color, colours->LightColor);
  EXPECT_EQ(g.flow().darkMat->color, colours->DarkColor);
  EXPECT_EQ(g.flow().grassMat->color, colours->TreeColor);
  EXPECT_EQ(g.flow().treeMat->color, colours->TreeColor);
  EXPECT_EQ(g.world().renderSettings().fogColor(), colours->DarkColor);
  // Guards the checks above: if both levels had the same dark colour, values left over from the
  // first would pass as well.
  EXPECT_NE(g.flow().Levels[0]->root->get<Level>()->DarkColor, colours->DarkColor) << "the two levels differ";
}

// `draw` is the scripted random number, `level` the stored template, and `opens` tells whether the
// popup should show.
struct RateUs {
  const char* what;
  double draw;
  int level;
  bool rated, unrated, opens;
};
class RateUsCases : public ::testing::TestWithParam<RateUs> {};

TEST_P(RateUsCases, OpensOnlyAboveTheThresholdFromTheSixthTemplate) {
  const RateUs& c = GetParam();
  auto tw = test::TestWorld::withShippedContent();
  // Keeps the migration out, so that the stored template is the one the row names.
  GameManager::of(tw->world()).isLevelUpgraded100 = true;
  GameManager::of(tw->world()).isRated = c.rated;
  GameManager::of(tw->world()).isUnrated = c.unrated;
  tw->load("game");
  auto* flow = tw->world().findFirst<MainMenuScript>();
  // Six templates, so template 6 exists: repeat the shipped ones.
  while (flow->Levels.size() < 6) flow->Levels.push_back(flow->Levels.front());
  GameManager::of(tw->world()).playerLevel = c.level;
  // Queued right before the frame that makes the draw, so that nothing during the load can take
  // it.
  tw->world().random().queue(c.draw);
  tw->step();
  // The popup counts as open when its animation controller is in the state "PopupFader"; the
  // comparison with `opens` covers both outcomes.
  EXPECT_EQ(flow->rateUsPopup->get<AnimationController>()->currentState() == "PopupFader", c.opens);
}

// The draw must be strictly above 0.65: 0.66 opens the popup and 0.65 does not. The other rows use
// 0.99, which would pass, so the template number or one of the two flags is what keeps it closed.
INSTANTIATE_TEST_SUITE_P(Cases, RateUsCases,
                         ::testing::Values(RateUs{"above", 0.66, 6, false, false, true},
                                           RateUs{"exactly", 0.65, 6, false, false, false},
                                           RateUs{"template5", 0.99, 5, false, false, false},
                                           RateUs{"rated", 0.99, 6, true, false, false},
                                           RateUs{"dismissed", 0.99, 6, false, true, false}),
                         [](const auto& c) { return std::string(c.param.what); });

}  // namespace
