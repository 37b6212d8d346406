/*
 * Drives small scenes through a test world and compares the hooks that components write to the
 * shared journal. The fixture writes the scene files; a test loads one, steps frames and clears
 * the journal so that the next expectation covers only the latest action. Where only some hooks
 * matter, journalOf picks lines by how they end, so ".start" matches the start of any entity.
 * Scene loads and destroys asked of the world take effect at the end of a stepped frame, which is
 * why checks stand on both sides of a step.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;
using Lines = std::vector<std::string>;

namespace {

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The registry, the journal and KeptManager::instance are shared by the whole process. Without
    // this reset, lines from an earlier test would turn up in this one's journal.
    registerProbes();
    tw.write("scenes/index.json", R"({"scenes": ["main", "other"]})");
    tw.write("scenes/main.json", R"({"objects": [
      {"name": "Manager", "components": [{"type": "KeptManager"}]},
      {"name": "A", "components": [{"type": "Probe"}], "children": [
        {"name": "A1", "components": [{"type": "Probe"}]},
        {"name": "Off", "active": false, "components": [{"type": "Probe"}]}
      ]},
      {"name": "B", "components": [{"type": "Probe", "enabled": false}]}
    ]})");
    tw.write("scenes/other.json", R"({"objects": [{"name": "C", "components": [{"type": "Probe"}]}]})");
  }
  TestWorld tw;
};

TEST_F(LifecycleTest, SceneLoadRunsHooksEntityByEntityThenStartsOnTheNextFrame) {
  tw.load("main");
  // A disabled component is still created; an inactive entity gets nothing yet.
  EXPECT_EQ(journal(), (Lines{"first.create", "A.create", "A.enable", "A1.create", "A1.enable", "B.create"}));
  journal().clear();
  tw.step();
  // Each hook goes through all components before the next kind begins, so A1.start comes before
  // A.update. B is disabled and gets none of them.
  EXPECT_EQ(journal(), (Lines{"first.start", "A.start", "A1.start", "A.update", "A1.update", "A.after", "A1.after"}));
}

TEST_F(LifecycleTest, ActivationAndEnablingDriveTheHooks) {
  tw.load("main");
  tw.step();
  journal().clear();
  Entity* off = tw->find("A/Off");
  off->setActive(true);
  EXPECT_EQ(journal(), (Lines{"Off.create", "Off.enable"}));
  journal().clear();
  tw->find("A")->setActive(false);  // switches off the whole subtree
  EXPECT_EQ(journal(), (Lines{"A.disable", "A1.disable", "Off.disable"}));
  journal().clear();
  tw.step();
  EXPECT_TRUE(journal().empty());
  // B has been disabled since the load and was never started, so enabling it leads to a start
  // before its first update. A is still inactive and adds nothing.
  tw->find("B")->get<Probe>()->setEnabled(true);
  tw.step();
  EXPECT_EQ(journalOf({".enable", ".start", ".update"}), (Lines{"B.enable", "B.start", "B.update"}));
}

TEST_F(LifecycleTest, KeptEntitySurvivesALoadAndANewCopyRemovesItselfWithoutStarting) {
  tw.load("main");
  tw.step();
  Ref<Entity> kept = tw->find("Manager");
  Ref<Entity> a = tw->find("A");
  journal().clear();
  tw->loadScene("main");
  tw.step();  // the load happens at the end of this frame
  EXPECT_TRUE(kept);
  EXPECT_FALSE(a);
  // The old scene is torn down before the new one is built. The new Manager logs copy.create
  // because the kept one is still alive at that point.
  EXPECT_EQ(journalOf({"copy.create", "first.create", "A.destroy"}), (Lines{"A.destroy", "copy.create"}));
  journal().clear();
  tw.step();
  // The copy was removed at the end of the load frame and never starts.
  EXPECT_EQ(journalOf({"copy.start", "first.start"}), Lines{});
  EXPECT_EQ(tw->findAll<KeptManager>().size(), 1u);
  EXPECT_EQ(tw->activeScene(), "main");
}

TEST_F(LifecycleTest, SceneLoadByIndexHappensAtTheEndOfTheFrame) {
  tw.load("main");
  tw.step();
  Ref<Entity> a = tw->find("A");
  // Scene indices count from zero in the order of scenes/index.json, so 1 is "other".
  tw->loadScene(1);
  EXPECT_TRUE(a) << "the request must not tear the scene down at once";
  EXPECT_EQ(tw->activeScene(), "main");
  tw.step();
  EXPECT_FALSE(a);
  EXPECT_EQ(tw->activeScene(), "other");
  EXPECT_NE(tw->find("C"), nullptr);
  EXPECT_NE(tw->find("Manager"), nullptr) << "kept across the load";
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndRefsThenReadNull) {
  tw.load("main");
  tw.step();
  Ref<Entity> a = tw->find("A");
  Ref<Probe> a1 = tw->find("A/A1")->get<Probe>();
  journal().clear();
  tw->destroy(*a);
  EXPECT_TRUE(a) << "still there until the end of the frame";
  tw.step();
  EXPECT_FALSE(a);
  EXPECT_FALSE(a1);
  // No update for a component that is on its way out; destroy hooks run once.
  EXPECT_EQ(journalOf({"A.update", "A1.update", ".disable", ".destroy"}),
            (Lines{"A.disable", "A.destroy", "A1.disable", "A1.destroy"}));
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
  tw.load("main");
  Ref<Entity> a = tw->find("A");
  tw->destroy(*a, 1.0f);
  tw.stepSeconds(0.5);
  EXPECT_TRUE(a);
  tw->time().setScale(0);
  tw.stepSeconds(5);
  EXPECT_TRUE(a) << "no game time passes while the scale is 0";
  tw->time().setScale(1);
  // 150 frames of 1/300 s have counted so far and 0.49 s adds 147, which makes 297 of the 300 in
  // one second. The four steps below go past it.
  tw.stepSeconds(0.49);
  EXPECT_TRUE(a);
  tw.step(4);
  EXPECT_FALSE(a);
}

TEST_F(LifecycleTest, SpawnRunsCreationHooksBeforeItReturns) {
  tw.load("main");
  tw.step();
  journal().clear();
  Entity* copy = tw->spawn(*tw->find("A"), nullptr, {1, 2, 3}, Quat::identity());
  // Read before any step: create and enable belong to the spawn itself, while start waits for the
  // next frame.
  EXPECT_EQ(journal(), (Lines{"A.create", "A.enable", "A1.create", "A1.enable"}));
  EXPECT_EQ(copy->transform().position(), (Vec3{1, 2, 3}));
  journal().clear();
  tw.step();
  EXPECT_EQ(journalOf({".start"}), (Lines{"A.start", "A1.start"}));
}

}  // namespace
