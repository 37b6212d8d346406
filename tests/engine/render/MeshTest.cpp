/*
 * Checks mesh geometry from its three sources: built-in shapes with their grid and coarse cuts,
 * JSON text, and files named by a scene. The geometry tests walk the index list in threes and
 * compare each triangle's winding with its corner normals. Mesh functions answer null for what
 * they cannot make, while a scene's MeshView gets a placeholder instead, so the last tests load
 * whole scenes to see that and the sharing of materials.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/render/Mesh.h"
#include "engine/render/MeshView.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

// Every built-in shape is unit-sized and closed where it should be, and each triangle
// faces the way its corners' normals point (the renderer culls back faces, so a wrong
// winding would make a face vanish).
TEST(MeshTest, BuiltInShapesAreUnitSizedAndFaceOutward) {
  for (const char* shape : {"box", "cylinder", "sphere", "plane", "capsule", "cone", "wedge", "taper"}) {
    SCOPED_TRACE(shape);
    auto m = Mesh::primitive(shape);
    ASSERT_NE(m, nullptr);
    ASSERT_FALSE(m->indices.empty());
    ASSERT_EQ(m->indices.size() % 3, 0u);
    EXPECT_NEAR(m->boundsMax.x - m->boundsMin.x, 1.0f, 1e-4f);
    EXPECT_NEAR(m->boundsMax.z - m->boundsMin.z, 1.0f, 1e-4f);
    // The capsule is one unit wide but two tall, and the plane has no height at all.
    const float height = std::string(shape) == "capsule" ? 2.0f : std::string(shape) == "plane" ? 0.0f : 1.0f;
    EXPECT_NEAR(m->boundsMax.y - m->boundsMin.y, height, 1e-4f);
    for (std::size_t t = 0; t < m->indices.size(); t += 3) {
      const auto& a = m->vertices[m->indices[t]];
      const auto& b = m->vertices[m->indices[t + 1]];
      const auto& c = m->vertices[m->indices[t + 2]];
      const Vec3 face = cross(b.position - a.position, c.position - a.position);
      // Summing the three normals gives one direction to test against even on round shapes, where
      // they differ. A triangle without area has a zero cross product and fails too, as the
      // comparison is strict.
      ASSERT_GT(dot(face, a.normal + b.normal + c.normal), 0) << "triangle " << t / 3;
    }
    // With one submesh covering all the indices, a single material paints the whole shape.
    ASSERT_EQ(m->subMeshes.size(), 1u);
    EXPECT_EQ(m->subMeshes[0].indexCount, m->indices.size());
  }
  EXPECT_EQ(Mesh::primitive("teapot"), nullptr);
}

TEST(MeshTest, AGridCutBoxIsTheSameBoxWithMoreCornersAlongItsLongSides) {
  auto grid = Mesh::grid("box", 2, 1, 8);
  ASSERT_NE(grid, nullptr);
  auto plain = Mesh::primitive("box");
  EXPECT_EQ(grid->boundsMin, plain->boundsMin);
  EXPECT_EQ(grid->boundsMax, plain->boundsMax);
  // Two triangles for each cell on three pairs of faces: 2 * (32 + 16 + 4) = 104 for 2 by 1 by 8
  // cells.
  EXPECT_EQ(grid->indices.size() / 3, 2u * (2 * 2 * 8 + 2 * 8 * 1 + 2 * 2 * 1));
  for (std::size_t t = 0; t < grid->indices.size(); t += 3) {
    const auto& a = grid->vertices[grid->indices[t]];
    const auto& b = grid->vertices[grid->indices[t + 1]];
    const auto& c = grid->vertices[grid->indices[t + 2]];
    // The faces of a box are flat, so one corner's normal speaks for the whole triangle.
    ASSERT_GT(dot(cross(b.position - a.position, c.position - a.position), a.normal), 0);
  }
  // A plane has one face and no height to cut: 4 * 4 cells make 32 triangles, and the middle count
  // adds none.
  EXPECT_EQ(Mesh::grid("plane", 4, 1, 4)->indices.size() / 3, 32u);
  EXPECT_EQ(Mesh::grid("sphere", 2, 2, 2), nullptr);
}

// Far round things are drawn with a coarser cut: the same size and facing, fewer
// corners at each level, and the outline's step grows with them.
TEST(MeshTest, CoarseRoundShapesKeepTheirSizeWithFewerCorners) {
  for (const char* shape : {"sphere", "capsule", "cylinder", "cone"}) {
    SCOPED_TRACE(shape);
    // Starts as the full shape and then holds the level just checked, so each cut is compared with
    // the next finer one.
    auto previous = Mesh::primitive(shape);
    for (int level = 1; level <= Mesh::kCoarseLevels; ++level) {
      SCOPED_TRACE(level);
      auto m = Mesh::coarse(shape, level);
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->name, shape);
      EXPECT_LT(m->indices.size(), previous->indices.size());
      // At level 1 this asks for the error of level 0, which must therefore have a value although
      // coarse() makes no mesh for it.
      EXPECT_GT(Mesh::coarseError(level), Mesh::coarseError(level - 1));
      for (int axis = 0; axis < 3; ++axis) {
        const auto span = [axis](const Mesh& mesh) {
          const Vec3 d = mesh.boundsMax - mesh.boundsMin;
          return axis == 0 ? d.x : axis == 1 ? d.y : d.z;
        };
        // A coarser ring may fall short of the full width, on each side by at most
        // the step of its outline (for a radius of one half).
        EXPECT_NEAR(span(*m), span(*previous), Mesh::coarseError(level) + 1e-4f);
      }
      for (std::size_t t = 0; t < m->indices.size(); t += 3) {
        const auto& a = m->vertices[m->indices[t]];
        const auto& b = m->vertices[m->indices[t + 1]];
        const auto& c = m->vertices[m->indices[t + 2]];
        ASSERT_GT(dot(cross(b.position - a.position, c.position - a.position), a.normal + b.normal + c.normal), 0);
      }
      previous = std::move(m);
    }
    // Valid levels run from 1 to kCoarseLevels; the uncut shape comes from primitive() alone.
    EXPECT_EQ(Mesh::coarse(shape, 0), nullptr);
    EXPECT_EQ(Mesh::coarse(shape, Mesh::kCoarseLevels + 1), nullptr);
  }
  EXPECT_EQ(Mesh::coarse("box", 1), nullptr);
  EXPECT_EQ(Mesh::coarse("wedge", 1), nullptr);
}

TEST(MeshTest, DataMeshesAreFlatShadedUnlessTheyAskForSmooth) {
  // Two triangles share the diagonal from corner 0 to corner 2. No normals are given, so they come
  // from the winding: for 0, 2, 1 the cross product of {1, 0, 1} and {1, 0, 0} points along +y.
  const char* quad = R"({"positions": [0,0,0, 1,0,0, 1,0,1, 0,0,1], "indices": [0,2,1, 0,3,2]})";
  std::string error;
  auto flat = Mesh::fromJson(quad, error);
  ASSERT_NE(flat, nullptr) << error;
  EXPECT_EQ(flat->vertices.size(), 6u);  // each triangle its own corners
  for (const auto& v : flat->vertices) EXPECT_NEAR(v.normal.y, 1.0f, 1e-5f);

  auto smooth = Mesh::fromJson(R"({"smooth": true, "positions": [0,0,0, 1,0,0, 1,0,1, 0,0,1], "indices": [0,2,1, 0,3,2],
                                   "submeshes": [{"first": 0, "count": 3}, {"first": 3, "count": 3}]})",
                               error);
  ASSERT_NE(smooth, nullptr) << error;
  // Smooth shading keeps the four corners shared by both triangles instead of splitting them into
  // six.
  EXPECT_EQ(smooth->vertices.size(), 4u);
  EXPECT_EQ(smooth->subMeshes.size(), 2u);
}

TEST(MeshTest, BrokenDataMeshesAreRefusedWithAReason) {
  // The bounds are tried just past their edge: index 3 with corners 0 to 2, or a submesh of 6
  // indices where there are 3. The number 1e300 is valid JSON and fits a double, but is beyond
  // what a float holds.
  const std::map<std::string, std::string> cases = {
      {"not json", "{"},
      {"no object", "[1, 2]"},
      {"no positions", R"({"indices": [0, 1, 2]})"},
      {"positions not in threes", R"({"positions": [0, 0], "indices": [0, 0, 0]})"},
      {"index past the corners", R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0, 1, 3]})"},
      {"half a triangle", R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0, 1]})"},
      {"a word among the numbers", R"({"positions": [0,0,"x", 1,0,0, 0,0,1], "indices": [0, 1, 2]})"},
      {"short normals", R"({"positions": [0,0,0, 1,0,0, 0,0,1], "normals": [0,1,0], "indices": [0, 1, 2]})"},
      {"submesh past the end",
       R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0, 1, 2], "submeshes": [{"first": 0, "count": 6}]})"},
      {"a number past float", R"({"positions": [0,0,1e300, 1,0,0, 0,0,1], "indices": [0, 1, 2]})"},
      {"smooth not true or false", R"({"smooth": "yes", "positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0, 1, 2]})"},
      {"submesh count as text",
       R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0, 1, 2], "submeshes": [{"first": 0, "count": "3"}]})"},
      {"submesh not an object", R"({"positions": [0,0,0, 1,0,0, 0,0,1], "indices": [0, 1, 2], "submeshes": [3]})"},
  };
  for (const auto& [what, text] : cases) {
    std::string error;
    EXPECT_EQ(Mesh::fromJson(text, error), nullptr) << what;
    // The caller has only this text to report, so a null mesh with an empty error would hide the
    // cause.
    EXPECT_FALSE(error.empty()) << what;
  }
}

TEST(MeshTest, AMissingOrBrokenMeshFileLogsTheFileAndDrawsAsABox) {
  TestWorld tw;
  tw.write("meshes/Broken.json", "{ not json");
  tw.write("scenes/main.json", R"({"objects": [
    {"name": "A", "components": [{"type": "MeshView", "mesh": "mesh:Missing"}]},
    {"name": "B", "components": [{"type": "MeshView", "mesh": "mesh:Broken"}]},
    {"name": "C", "components": [{"type": "MeshView", "mesh": "mesh:cone"}]}]})");
  tw.load("main");
  for (const char* name : {"A", "B"}) {
    Mesh* m = tw->find(name)->get<MeshView>()->mesh.get();
    // The view still has a mesh, so code that draws it needs no null check; the placeholder flag
    // is what tells it from a box that was asked for.
    ASSERT_NE(m, nullptr) << name;
    EXPECT_TRUE(m->placeholder) << name;
  }
  // A built-in name goes through the same "mesh:" reference and must not be flagged.
  EXPECT_FALSE(tw->find("C")->get<MeshView>()->mesh->placeholder);
  EXPECT_TRUE(tw.log().contains("meshes/Missing.json"));
  EXPECT_TRUE(tw.log().contains("meshes/Broken.json"));
}

TEST(MeshTest, ViewsShareTheirMaterialsSoOneRecolourChangesEveryUser) {
  TestWorld tw;
  tw.write("materials.json", R"({"Paint": {"color": [1, 0, 0, 1]}})");
  tw.write("scenes/main.json", R"({"objects": [
    {"name": "A", "components": [{"type": "MeshView", "mesh": "mesh:box", "materials": ["material:Paint"]}]},
    {"name": "B", "components": [{"type": "MeshView", "mesh": "mesh:sphere", "materials": ["material:Paint"]}]}]})");
  tw.load("main");
  MeshView* a = tw->find("A")->get<MeshView>();
  MeshView* b = tw->find("B")->get<MeshView>();
  // The colour is written through A and read through B. Their meshes differ, so only the material
  // can be what they share.
  a->material()->color = {0, 0, 1, 1};
  EXPECT_EQ(b->material()->color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(a->material(5), a->material(0));  // submeshes past the list reuse the last
}

}  // namespace
