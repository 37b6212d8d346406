// Level templates are read when a level is built, not with the scene, and only the
// level in play stays in memory with its road mesh.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Template.h"
#include "support/GameScene.h"

using namespace hd;
using hd::test::GameScene;

namespace {

TEST(LevelLoading, TheSceneReadsOnlyTheLevelItBuilds) {
  GameScene g(9);
  const Assets& assets = g.world().assets();
  ASSERT_GE(g.flow().Levels.size(), 60u) << "the count is known without reading a level";
  EXPECT_EQ(g.flow().Levels[9].name(), "Level10");
  EXPECT_TRUE(assets.holds<Template>("Level09"));
  EXPECT_TRUE(assets.holds<Mesh>("Level09Road"));
  for (const char* other : {"Level01_Straight", "Level08", "Level10", "Level60"})
    EXPECT_FALSE(assets.holds<Template>(other)) << other;
}

TEST(LevelLoading, PlayingOnKeepsOnlyTheLevelInPlayAndItsRoad) {
  GameScene g(8);
  for (int i = 0; i < 2; ++i) {
    g.flow().onNextLevel();
    g.tw().step(2);  // the reload, then the build
  }
  ASSERT_EQ(GameManager::of(g.world()).playerLevel, 10);
  ASSERT_EQ(g.flow().currentLevel()->name, "Level10");
  const Assets& assets = g.world().assets();
  EXPECT_TRUE(assets.holds<Template>("Level10"));
  for (const char* held : {"Level10Road", "box"}) EXPECT_TRUE(assets.holds<Mesh>(held)) << held;
  for (const char* gone : {"Level08", "Level09"}) EXPECT_FALSE(assets.holds<Template>(gone)) << gone;
  for (const char* gone : {"Level08Road", "Level09Road"}) EXPECT_FALSE(assets.holds<Mesh>(gone)) << gone;
  EXPECT_TRUE(assets.holds<Template>("LevelFinish")) << "the scene keeps what it names itself";

  // A retry builds the level again from the template in memory.
  const Ref<Template> level10 = g.flow().Levels[9].get();
  g.flow().onRetry();
  g.tw().step(2);
  EXPECT_EQ(g.flow().currentLevel()->name, "Level10");
  EXPECT_TRUE(level10) << "not read again";
}

// A level file that cannot be read counts as not playable: it is named in the log with
// the reason, the next level is built in its place and the stored progress stays.
TEST(LevelLoading, AMissingLevelFileIsNamedAndTheNextOneBuilt) {
  GameScene g(2);
  g.flow().Levels[1] = TemplateHandle("Level02_Gone", g.world().assets());
  g.flow().LoadCurrentLevel();
  g.tw().step();
  EXPECT_TRUE(g.tw().log().contains(
      "level template 2 (Level02_Gone) cannot be built: template 'Level02_Gone' not found under content/templates or "
      "content/levels; trying the next one"));
  ASSERT_NE(g.flow().currentLevel(), nullptr);
  EXPECT_EQ(g.flow().currentLevel()->name, g.flow().Levels[2].name());
  EXPECT_EQ(GameManager::of(g.world()).playerLevel, 2);
  EXPECT_NE(g.car().finishobj.get(), nullptr) << "the car is placed on the level built";
}

// With no level file readable there is nothing to build: the flow says so and stays
// on the home screen instead of building nothing into the world.
TEST(LevelLoading, NoReadableLevelLeavesTheFlowOnTheMenu) {
  GameScene g(1);
  for (TemplateHandle& handle : g.flow().Levels) handle = TemplateHandle(handle.name() + "_Gone", g.world().assets());
  g.flow().LoadCurrentLevel();
  g.tw().step();
  EXPECT_TRUE(g.tw().log().contains("none of the " + std::to_string(g.flow().Levels.size()) +
                                    " level templates can be played"));
  EXPECT_EQ(g.flow().currentLevel(), nullptr);
  EXPECT_TRUE(g.flow().mainPanle->activeSelf());
  EXPECT_EQ(GameManager::of(g.world()).playerLevel, 1);
}

}  // namespace
