// Static scenery folded into batches when a template is read: what folds, where it ends
// up, that its poses are the entities' to the bit, and what is refused and kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/render/MeshView.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Template.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

constexpr const char* kYard = R"({"name": "Yard", "children": [
  {"name": "Group", "position": [3, 0.5, 40], "rotation": [0, 30, 0], "scale": [1.5, 1, 0.8], "children": [
    {"name": "Tree", "static": true, "position": [1.5, 0, 2], "rotation": [0, 17, 0], "components": [{"type": "BlobShadow", "size": [2, 3]}], "children": [
      {"name": "Trunk", "position": [0, 1, 0], "scale": [0.3, 2, 0.3], "components": [{"type": "MeshView", "mesh": "mesh:cylinder", "materials": ["material:Bark"]}]},
      {"name": "Crown", "position": [0.2, 3, -0.1], "rotation": [5, 0, 3], "scale": [2, 2, 2], "components": [{"type": "MeshView", "mesh": "mesh:sphere", "materials": ["material:Leaf"]}], "children": [
        {"name": "Nest", "position": [0.3, 0.4, 0], "rotation": [0, 45, 10], "scale": [0.2, 0.2, 0.2], "components": [
          {"type": "BlobShadow", "size": [1, 1], "opacity": 0.5}, {"type": "MeshView", "mesh": "mesh:box", "materials": ["material:Bark", "material:Leaf"]}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "MeshView", "mesh": "mesh:box"}]}]},
    {"name": "Lamp", "position": [-2, 0, 5], "components": [{"type": "MeshView", "mesh": "mesh:box"}]},
    {"template": "Boulder", "name": "Rock", "position": [4, 0, -1]}]}]})";

class StaticBakeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tw.write("materials.json", R"({"Bark": {"color": [0.5, 0.3, 0.1, 1]}, "Leaf": {"color": [0.1, 0.6, 0.2, 1]}})");
    tw.write("templates/Boulder.json", R"({"name": "Boulder", "static": true, "components": [
      {"type": "MeshView", "mesh": "mesh:sphere", "materials": ["material:Leaf"]}]})");
  }

  // The tree as the file describes it, read without folding anything.
  std::unique_ptr<Entity> unfolded(const std::string& name) {
    Json j;
    std::string error;
    EXPECT_TRUE(readJsonFile(tw.contentDir() / "templates" / (name + ".json"), j, error)) << error;
    auto loaded = loadObjects(Json::array({j}), name, tw->assets());
    EXPECT_TRUE(loaded.errors.empty()) << joinErrors(loaded.errors);
    return std::move(loaded.roots.front());
  }

  TestWorld tw;
};

void preorder(const Entity& e, std::vector<const Entity*>& out) {
  if (!e.activeSelf()) return;
  out.push_back(&e);
  for (const auto& c : e.children()) preorder(*c, out);
}

TEST_F(StaticBakeTest, StaticChildrenFoldIntoOneBatchOnTheirParentAtTheirOwnPoses) {
  tw.write("templates/Yard.json", kYard);
  const Template* yard = tw->assets().get<Template>("Yard");
  ASSERT_NE(yard, nullptr) << tw->assets().lastError();
  const Entity* group = yard->root->findChild("Group");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->childCount(), 1u);
  EXPECT_EQ(group->child(0)->name, "Lamp");
  const auto* batch = group->get<StaticBatch>();
  ASSERT_NE(batch, nullptr);
  const StaticPieces& pieces = *batch->pieces;
  EXPECT_EQ(pieces.foldedEntities, 6u);  // Tree, Trunk, Crown, Nest, Hidden and Rock

  auto reference = unfolded("Yard");
  const Entity& refGroup = *reference->findChild("Group");
  // The active entities in the order of the walk; the copy of a template folds as it
  // is read, what the file spells out itself once it is read whole.
  std::vector<const Entity*> drawn;
  preorder(*refGroup.findChild("Rock"), drawn);
  preorder(*refGroup.findChild("Tree"), drawn);
  ASSERT_EQ(pieces.nodes.size(), drawn.size());
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const Transform& t = drawn[i]->transform();
    EXPECT_EQ(pieces.nodes[i].position, t.localPosition()) << drawn[i]->name;
    EXPECT_EQ(pieces.nodes[i].rotation, t.localRotation()) << drawn[i]->name;
    EXPECT_EQ(pieces.nodes[i].scale, t.localScale()) << drawn[i]->name;
    const Entity* parent = drawn[i]->parent();
    const std::uint32_t want =
        parent == &refGroup ? StaticPieces::kBatchEntity
                            : static_cast<std::uint32_t>(std::find(drawn.begin(), drawn.end(), parent) - drawn.begin());
    EXPECT_EQ(pieces.nodes[i].parent, want) << drawn[i]->name;
  }

  ASSERT_EQ(pieces.meshes.size(), 4u);  // Rock, Trunk, Crown, Nest: the hidden box is gone
  EXPECT_EQ(pieces.meshes[0].mesh->name, "sphere");
  const StaticPieces::MeshPiece& nest = pieces.meshes[3];
  EXPECT_EQ(pieces.material(nest, 0)->name, "Bark");
  EXPECT_EQ(pieces.material(nest, 1)->name, "Leaf");
  EXPECT_EQ(pieces.material(nest, 5)->name, "Leaf") << "past the list: the last material, as a MeshView";

  // Shadows land where their entities stood, to the bit, through the group's transform.
  ASSERT_EQ(pieces.shadows.size(), 2u);
  const Entity* shadowed[] = {refGroup.findChild("Tree"), refGroup.findChild("Tree/Crown/Nest")};
  for (std::size_t i = 0; i < 2; ++i) {
    const StaticPieces::ShadowPiece& s = pieces.shadows[i];
    EXPECT_EQ(group->transform().transformPoint(s.offset), shadowed[i]->transform().position()) << shadowed[i]->name;
    EXPECT_EQ(pieces.rotationOf(s.node, group->transform().rotation()), shadowed[i]->transform().rotation());
  }
  EXPECT_EQ(pieces.shadows[1].opacity, 0.5f);

  // The prop's own template keeps its root: there is no parent to fold it into.
  const Template* boulder = tw->assets().get<Template>("Boulder");
  EXPECT_NE(boulder->root->get<MeshView>(), nullptr);
  EXPECT_EQ(boulder->root->get<StaticBatch>(), nullptr);

  // Copies carry the template's pieces, not copies of them.
  Entity* a = tw->spawn(*yard);
  Entity* b = tw->spawn(*yard);
  for (Entity* copy : {a, b}) {
    const auto* copied = copy->findChild("Group")->get<StaticBatch>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->pieces.get(), &pieces);
  }
  EXPECT_FALSE(tw.log().contains("static"));
}

TEST_F(StaticBakeTest, AStaticSubtreeThatDoesMoreThanDrawIsKeptAndNamedWithTheReason) {
  struct Case {
    const char* what;
    const char* post;  // the static child, beside a static bush that folds either way
    const char* sibling;
    const char* reason;
  };
  const Case cases[] = {
      {"a component that does more than draw",
       R"({"name": "Post", "static": true, "components": [{"type": "MeshView", "mesh": "mesh:box"}, {"type": "Spin"}]})",
       nullptr, "'Yard/Post' has a Spin"},
      {"a tag", R"({"name": "Post", "static": true, "tag": "Finish"})", nullptr, "'Yard/Post' has the tag 'Finish'"},
      {"a part deep down with a collider",
       R"({"name": "Post", "static": true, "children": [{"name": "Arm", "components": [{"type": "BoxCollider"}]}]})",
       nullptr, "'Yard/Post/Arm' has a BoxCollider"},
      {"a reference to it", R"({"name": "Post", "static": true})",
       R"({"name": "Rig", "components": [{"type": "CameraRig", "follow": "@Yard/Post"}]})",
       "'Yard/Post' is referred to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestWorld world;
    const std::string name = "Yard";
    std::string children = std::string(c.post) + R"(, {"name": "Bush", "static": true, "components": [
      {"type": "MeshView", "mesh": "mesh:sphere"}]})";
    if (c.sibling) children += std::string(", ") + c.sibling;
    world.write("templates/Yard.json", R"({"name": "Yard", "children": [)" + children + "]}");
    const Template* yard = world->assets().get<Template>(name);
    ASSERT_NE(yard, nullptr) << world->assets().lastError();
    const Entity* post = yard->root->findChild("Post");
    ASSERT_NE(post, nullptr) << "a refused subtree is kept as it was";
    EXPECT_TRUE(post->isStatic());
    EXPECT_EQ(yard->root->findChild("Bush"), nullptr) << "the sound sibling still folds";
    ASSERT_NE(yard->root->get<StaticBatch>(), nullptr);
    EXPECT_EQ(yard->root->get<StaticBatch>()->pieces->meshes.size(), 1u);
    std::vector<std::string> refusals;
    for (const auto& line : world.log().lines())
      if (line.find("marked static") != std::string::npos) refusals.push_back(line);
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_NE(refusals.front().find(c.reason), std::string::npos) << refusals.front();
  }
}

// A copy of a static template folds as it is read, before references are resolved: one
// to it cannot be kept as a refusal would be, so the file does not load, and says why.
TEST_F(StaticBakeTest, AReferenceToAFoldedCopyOfATemplateIsALoadErrorNamingIt) {
  tw.write("templates/Yard.json", R"({"name": "Yard", "children": [{"template": "Boulder", "name": "Rock"},
    {"name": "Rig", "components": [{"type": "CameraRig", "follow": "@Yard/Rock"}]}]})");
  EXPECT_EQ(tw->assets().get<Template>("Yard"), nullptr);
  EXPECT_NE(tw->assets().lastError().find("'Yard/Rock' is static scenery"), std::string::npos)
      << tw->assets().lastError();
}

}  // namespace
