/*
 * Checks what a copy made by spawn refers to, how Refs behave once their target is gone, and how
 * child transforms follow their parents. References that point inside the copied tree move to the
 * matching object in the copy, while those that point outside keep their target. The fixture
 * supplies a Car template whose parts refer to each other and a scene whose Holder refers to its
 * neighbour Outside. Two copies of one template show that each keeps to its own parts.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

class SpawnTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerProbes();
    // References are paths from the template's root: @Car is the root itself, @Car/Body its child,
    // and #Probe picks a component on that entity. Together they cover a single entity, a
    // component and a list, pointing both down and back up the tree.
    tw.write("templates/Car.json", R"({"name": "Car", "tag": "Vehicle", "components": [
        {"type": "Probe", "value": 7, "target": "@Car/Body", "peer": "@Car/Body#Probe", "list": ["@Car", "@Car/Body"]}],
      "children": [{"name": "Body", "position": [0, 1, 0], "components": [{"type": "Probe", "target": "@Car"}]}]})");
    tw.write("scenes/main.json", R"({"objects": [
      {"name": "Outside", "components": [{"type": "Probe"}]},
      {"name": "Holder", "components": [{"type": "Probe", "target": "@Outside"}]}
    ]})");
    tw.load("main");
  }
  TestWorld tw;
};

TEST_F(SpawnTest, ReferencesInsideACopyPointAtTheCopy) {
  Template* car = tw->assets().get<Template>("Car");
  // Must be an ASSERT: the spawns below dereference car, so the test has to stop here if the
  // template did not load.
  ASSERT_NE(car, nullptr) << tw->assets().lastError();
  Entity* a = tw->spawn(*car, nullptr, {5, 0, 0}, Quat::identity());
  Entity* b = tw->spawn(*car, nullptr, {9, 0, 0}, Quat::identity());
  auto* pa = a->get<Probe>();
  auto* pb = b->get<Probe>();
  EXPECT_EQ(pa->value, 7);
  EXPECT_EQ(a->tag, "Vehicle");
  EXPECT_EQ(pa->target.get(), a->findChild("Body"));
  EXPECT_EQ(pb->target.get(), b->findChild("Body"));
  EXPECT_EQ(pa->peer.get(), a->findChild("Body")->get<Probe>());
  ASSERT_EQ(pa->list.size(), 2u);
  EXPECT_EQ(pa->list[0].get(), a);
  EXPECT_EQ(pa->list[1].get(), a->findChild("Body"));
  EXPECT_EQ(a->findChild("Body")->get<Probe>()->target.get(), a);
  // The spawn position applies to the root, and Body keeps its local offset: (5, 0, 0) plus (0, 1,
  // 0).
  EXPECT_EQ(a->findChild("Body")->transform().position(), (Vec3{5, 1, 0}));
  // The template itself is untouched.
  EXPECT_EQ(car->root->get<Probe>()->target.get(), car->root->findChild("Body"));
}

// A field type with a codec of its own is remapped unless the codec says it holds no
// references: a copied button still calls its own copy's component.
TEST_F(SpawnTest, AReferenceInsideAFieldOfItsOwnTypeMovesOntoTheCopy) {
  tw.write("templates/Card.json", R"({"name": "Card", "components": [{"type": "Probe"},
      {"type": "Button", "onClick": [{"target": "@Card#Probe", "op": "Poke"}]}]})");
  Template* card = tw->assets().get<Template>("Card");
  ASSERT_NE(card, nullptr) << tw->assets().lastError();
  Entity* copy = tw->spawn(*card, nullptr, {}, Quat::identity());
  // If the binding still pointed at the template, this click would raise the template's count and
  // leave the copy's at 0.
  copy->get<Button>()->click();
  EXPECT_EQ(copy->get<Probe>()->pokes, 1);
  EXPECT_EQ(card->root->get<Probe>()->pokes, 0);
}

TEST_F(SpawnTest, ReferencesOutsideTheCopiedTreeKeepTheirTarget) {
  Entity* holder = tw->find("Holder");
  // Only Holder is copied; Outside is its neighbour and not its child, so there is no copied
  // counterpart to move the reference to.
  Entity* copy = tw->spawn(*holder, nullptr, {}, Quat::identity());
  EXPECT_EQ(copy->get<Probe>()->target.get(), tw->find("Outside"));
}

TEST_F(SpawnTest, RefsReadNullAfterTheTargetIsDestroyedOrTheSceneReloads) {
  Ref<Entity> outside = tw->find("Outside");
  Ref<Probe> probe = tw->find("Holder")->get<Probe>();
  // A Ref copied out of a field reads null on its own once the target is gone, just like the one
  // taken directly from find.
  Ref<Entity> viaField = probe->target;
  tw->destroy(*tw->find("Outside"));
  tw.step();
  EXPECT_FALSE(outside);
  EXPECT_FALSE(viaField);
  EXPECT_TRUE(probe);
  tw->loadScene("main");
  tw.step();
  EXPECT_FALSE(probe) << "the old scene's objects are gone";
  EXPECT_NE(tw->find("Outside"), nullptr) << "the new scene has its own";
}

TEST_F(SpawnTest, ChildrenAndTransformsFollowParents) {
  Entity& parent = tw->createEntity("Parent");
  parent.transform().setLocalPosition({10, 0, 0});
  // A turn of 90 degrees about y points the parent's forward, +z, along +x. The child's local (0,
  // 0, 1) therefore lands at 10 + 1 = 11 on x and 0 on z.
  parent.transform().setEulerAngles({0, 90, 0});
  Entity& child = tw->createEntity("Child", &parent);
  child.transform().setLocalPosition({0, 0, 1});
  const Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 11, 1e-5);
  EXPECT_NEAR(p.z, 0, 1e-5);
  child.transform().translate({0, 0, 1});  // along its own forward, which points along +x
  EXPECT_NEAR(child.transform().position().x, 12, 1e-5);
  // In world space the same offset moves the child along z and leaves x at 12.
  child.transform().translate({0, 0, 1}, Space::World);
  EXPECT_NEAR(child.transform().position().z, 1, 1e-5);
  // With true the child keeps its world pose when it leaves its parent, so its position and the 90
  // degree turn it had from the parent become its own.
  child.setParent(nullptr, true);
  EXPECT_NEAR(child.transform().position().x, 12, 1e-5);
  EXPECT_NEAR(child.transform().eulerAngles().y, 90, 1e-3);
}

}  // namespace
