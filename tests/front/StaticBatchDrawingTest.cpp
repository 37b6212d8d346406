// Scenery folded into a batch draws on the same pixels as the entities it came from:
// the same poses, the same cuts for the world curve, the same culling and order, and
// shadows where their entities stood, also once the batch's entity has moved.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/Template.h"
#include "front/FrontFixture.h"

using namespace hd;
using namespace hd::test;

namespace {

// A turned, scaled group of props along a long road, some nested, some see-through,
// one half out of view; each prop marked static, or not.
std::string yard(bool folded) {
  const std::string s = folded ? R"("static": true, )" : "";
  return R"({"name": "Yard", "children": [
  {"name": "Group", "position": [1.3, 0, 6], "rotation": [0, 21, 0], "scale": [1.1, 1, 0.9], "children": [
    {"name": "Road", )" +
         s +
         R"("position": [0, 0.01, 40], "scale": [8, 0.1, 90], "components": [{"type": "MeshView", "mesh": "mesh:box", "materials": ["material:Grey"]}]},
    {"name": "Tree", )" +
         s +
         R"("position": [-3.5, 0, 9], "rotation": [0, 33, 0], "components": [{"type": "BlobShadow", "size": [3, 2], "opacity": 0.6}], "children": [
      {"name": "Trunk", "position": [0, 1, 0], "scale": [0.4, 2, 0.4], "components": [{"type": "MeshView", "mesh": "mesh:cylinder", "materials": ["material:Bark"]}]},
      {"name": "Crown", "position": [0.1, 3, 0], "rotation": [7, 10, 4], "scale": [2.2, 2, 2.2], "components": [{"type": "MeshView", "mesh": "mesh:sphere", "materials": ["material:Leaf"]}], "children": [
        {"name": "Bud", "position": [0.4, 0.4, -0.3], "scale": [0.3, 0.3, 0.3], "components": [{"type": "MeshView", "mesh": "mesh:sphere", "materials": ["material:Glass"]}]}]}]},
    {"name": "Shed", )" +
         s +
         R"("position": [3, 0, 16], "rotation": [0, -50, 0], "components": [{"type": "BlobShadow", "size": [4, 4]}, {"type": "MeshView", "mesh": "mesh:wedge", "materials": ["material:Bark", "material:Leaf"]}]},
    {"name": "Edge", )" +
         s +
         R"("position": [-9, 1, 12], "scale": [3, 2, 3], "components": [{"type": "MeshView", "mesh": "mesh:box", "materials": ["material:Glass"]}]}]}]})";
}

class StaticBatchDrawingTest : public FrontTest {
 protected:
  void SetUp() override {
    tw.write("materials.json", R"({"Grey": {"color": [0.4, 0.4, 0.45, 1]}, "Bark": {"color": [0.5, 0.3, 0.1, 1]},
                                   "Leaf": {"color": [0.1, 0.6, 0.2, 1]}, "Glass": {"color": [0.6, 0.8, 1, 0.5]}})");
    tw.write("templates/Folded.json", yard(true));
    tw.write("templates/Plain.json", yard(false));
    tw.write("scenes/main.json", R"({"objects": [
      {"name": "Cam", "position": [0, 4, 0], "rotation": [12, 0, 0], "components": [{"type": "Camera", "fov": 60, "fogStart": 30, "fogEnd": 90}]},
      {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "DirectionalLight"}]}]})");
    tw.load("main");
    tw->renderSettings().setGlobalFloat("_CurveStrength", 0.01f);
    open(tw);
  }

  // The picture of one copy of the template, its group moved to `groupAt`.
  Shot picture(const char* name, Vec3 groupAt) {
    Entity* copy = tw->spawn(*tw->assets().get<Template>(name));
    copy->findChild("Group")->transform().setLocalPosition(groupAt);
    run(tw, 1);
    Shot s = shot();
    tw->destroy(*copy);
    run(tw, 1);
    return s;
  }

  TestWorld tw;
};

TEST_F(StaticBatchDrawingTest, AFoldedYardDrawsTheSamePixelsAsItsEntities) {
  ASSERT_NE(tw->assets().get<Template>("Folded")->root->findChild("Group")->get<StaticBatch>(), nullptr);
  ASSERT_EQ(tw->assets().get<Template>("Plain")->root->findChild("Group")->get<StaticBatch>(), nullptr);
  for (const Vec3 at : {Vec3{1.3f, 0, 6}, Vec3{-2.7f, 0.5f, 21.4f}}) {
    const Shot folded = picture("Folded", at), plain = picture("Plain", at);
    ASSERT_EQ(folded.rgba.size(), plain.rgba.size());
    EXPECT_GT(plain.colours(), 20u) << "the yard is not in the picture";
    std::size_t differ = 0;
    for (std::size_t i = 0; i < plain.rgba.size(); ++i) differ += folded.rgba[i] != plain.rgba[i];
    EXPECT_EQ(differ, 0u) << "with the group at " << at.x << ", " << at.y << ", " << at.z;
  }
}

}  // namespace
