// What the renderer promises the game: shared materials, the fog, the world curve,
// hidden views, particles and blob shadows, checked on real pictures.
#include <gtest/gtest.h>

#include "engine/assets/Material.h"
#include "engine/front/MeshPieces.h"
#include "engine/front/SceneRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshView.h"
#include "engine/render/Particles.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/StaticBatch.h"
#include "front/FrontFixture.h"

using namespace hd;
using namespace hd::test;

namespace {

// A camera at the origin looking down +z over a white floor, a red and a blue post.
class SceneRendererTest : public FrontTest {
 protected:
  void SetUp() override {
    tw.write("materials.json", R"({"Floor": {"color": [1, 1, 1, 1], "shader": "unlit"},
                                   "Paint": {"color": [1, 0, 0, 1], "shader": "unlit"},
                                   "Blue": {"color": [0, 0, 1, 1], "shader": "unlit"},
                                   "GlassRed": {"color": [1, 0, 0, 0.5], "shader": "unlit"},
                                   "GlassBlue": {"color": [0, 0, 1, 0.5], "shader": "unlit"}})");
    tw.write("scenes/main.json", R"({"objects": [
      {"name": "Cam", "position": [0, 2, 0], "components": [{"type": "Camera", "fov": 60, "fogStart": 40, "fogEnd": 80}]},
      {"name": "Floor", "position": [0, -0.5, 50], "scale": [60, 1, 100], "components": [{"type": "MeshView", "mesh": "mesh:box", "materials": ["material:Floor"]}]},
      {"name": "Left", "position": [-2, 2, 12], "scale": [1.5, 1.5, 1.5], "components": [{"type": "MeshView", "mesh": "mesh:box", "materials": ["material:Paint"]}]},
      {"name": "Right", "position": [2, 2, 12], "scale": [1.5, 1.5, 1.5], "components": [{"type": "MeshView", "mesh": "mesh:sphere", "materials": ["material:Paint"]}]},
      {"name": "Far", "position": [0, 2, 120], "scale": [6, 6, 6], "components": [{"type": "MeshView", "mesh": "mesh:box", "materials": ["material:Blue"]}]},
      {"name": "Shadow", "position": [0, 0, 6], "components": [{"type": "BlobShadow", "size": [2, 2], "opacity": 1}]},
      {"name": "Fx", "position": [0, 3, 8], "components": [{"type": "Particles", "playOnCreate": false, "count": 60,
         "speed": 0.01, "radius": 0.2, "size": 0.6, "color": [0, 1, 0, 1], "lifetime": 5}]}]})");
    tw.load("main");
    tw->renderSettings().setFogColor({0.2f, 0.6f, 0.2f, 1});
    open(tw);
  }

  // Where a world point lands on the 720×1280 picture (y down), for this camera.
  static std::pair<int, int> project(Vec3 p) {
    const float f = 1.0f / std::tan(30.0f * kDegToRad), aspect = 720.0f / 1280.0f;
    const float x = p.x / p.z * f / aspect, y = (p.y - 2) / p.z * f;
    return {static_cast<int>((x + 1) / 2 * 720), static_cast<int>((1 - y) / 2 * 1280)};
  }
  bool looksLike(const Shot& s, std::pair<int, int> at, Color c, int tolerance = 40) {
    const std::uint8_t* p = s.at(at.first, at.second);
    return std::abs(p[0] - static_cast<int>(c.r * 255)) <= tolerance &&
           std::abs(p[1] - static_cast<int>(c.g * 255)) <= tolerance &&
           std::abs(p[2] - static_cast<int>(c.b * 255)) <= tolerance;
  }
  TestWorld tw;
};

TEST_F(SceneRendererTest, RecolouringASharedMaterialRecoloursEveryViewThatUsesIt) {
  run(tw, 1);
  Shot s = shot();
  const auto left = project({-2, 2, 12}), right = project({2, 2, 12});
  EXPECT_TRUE(looksLike(s, left, {1, 0, 0, 1}));
  EXPECT_TRUE(looksLike(s, right, {1, 0, 0, 1}));
  tw->assets().get<Material>("Paint")->color = {1, 1, 0, 1};
  run(tw, 1);
  s = shot();
  EXPECT_TRUE(looksLike(s, left, {1, 1, 0, 1}));
  EXPECT_TRUE(looksLike(s, right, {1, 1, 0, 1}));

  tw->find("Left")->get<MeshView>()->setEnabled(false);  // a picked-up coin
  run(tw, 1);
  EXPECT_TRUE(looksLike(shot(), left, tw->renderSettings().fogColor(), 6)) << "a disabled view is still drawn";
}

TEST_F(SceneRendererTest, TheFogHidesWhatIsBeyondItsEndInTheFogColour) {
  run(tw, 1);
  const Shot s = shot();
  const Color fog = tw->renderSettings().fogColor();
  EXPECT_TRUE(looksLike(s, project({0, 2, 120}), fog, 6)) << "the far box shows through the fog";
  EXPECT_TRUE(looksLike(s, {360, 5}, fog, 6)) << "the sky is not the fog colour";
  EXPECT_TRUE(looksLike(s, project({0, 0, 8}), {1, 1, 1, 1}, 70)) << "the near floor is fogged";
}

TEST_F(SceneRendererTest, TheWorldCurveBendsFarThingsDownAwayFromTheCamera) {
  tw->find("Far")->transform().setLocalPosition({0, 2, 30});
  tw->find("Far")->transform().setLocalScale({2, 2, 2});
  const auto column = [&](const Shot& s) {  // the lowest blue row down the middle
    int lowest = -1;
    for (int y = 0; y < s.height; ++y)
      if (looksLike(s, {360, y}, {0, 0, 1, 1}, 60)) lowest = y;
    return lowest;
  };
  run(tw, 1);
  const int flat = column(shot());
  tw->renderSettings().setGlobalFloat("_CurveStrength", 0.01f);
  run(tw, 1);
  const int bent = column(shot());
  ASSERT_GT(flat, 0);
  EXPECT_GT(bent, flat + 20) << "the far box should sit lower on the screen";
}

TEST_F(SceneRendererTest, AShadowDarkensTheGroundAndParticlesShowOnceTheyPlay) {
  const auto greenAt = project({0, 3, 8});
  run(tw, 1);
  Shot s = shot();
  const std::uint8_t* under = s.at(project({0, 0, 6}).first, project({0, 0, 6}).second);
  EXPECT_LT(under[0], 120) << "no shadow under the blob";
  EXPECT_FALSE(looksLike(s, greenAt, {0, 1, 0, 1}));
  tw->find("Fx")->get<Particles>()->play();
  run(tw, 2);
  s = shot();
  EXPECT_TRUE(looksLike(s, greenAt, {0, 1, 0, 1}, 80)) << "the played particles are not drawn";
}

// Blending shows what is behind through what is in front only when the far one is
// drawn first, whichever material happens to sort first.
TEST_F(SceneRendererTest, SeeThroughThingsAreBlendedFarthestFirst) {
  for (const char* nearGlass : {"GlassRed", "GlassBlue"}) {
    const bool nearIsRed = std::string(nearGlass) == "GlassRed";
    Entity* nearBox = tw->find("Left");
    Entity* farBox = tw->find("Far");
    nearBox->transform().setLocalPosition({0, 2, 10});
    nearBox->transform().setLocalScale({2, 2, 2});
    farBox->transform().setLocalPosition({0, 2, 20});
    farBox->transform().setLocalScale({6, 6, 6});
    nearBox->get<MeshView>()->setMaterial(tw->assets().get<Material>(nearGlass));
    farBox->get<MeshView>()->setMaterial(tw->assets().get<Material>(nearIsRed ? "GlassBlue" : "GlassRed"));
    run(tw, 1);
    const Shot s = shot();
    const std::uint8_t* p = s.at(project({0, 2, 10}).first, project({0, 2, 10}).second);
    // Near over far at half strength each: the near colour gives twice the far one's.
    const int nearShare = nearIsRed ? p[0] : p[2], farShare = nearIsRed ? p[2] : p[0];
    EXPECT_GT(nearShare, farShare + 60) << nearGlass << " in front: " << int(p[0]) << ", " << int(p[2]);
  }
}

// A strip 96 units long, 8 wide, cut every `step` units along its length, like a
// generated road.
std::unique_ptr<Mesh> strip(float step) {
  auto m = std::make_unique<Mesh>();
  for (float z = 0; z <= 96.0f + 1e-3f; z += step)
    for (float x : {-4.0f, 4.0f}) m->vertices.push_back({{x, 0, z}, {0, 1, 0}, {}});
  for (std::uint32_t i = 0; i + 3 < m->vertices.size(); i += 2)
    m->indices.insert(m->indices.end(), {i, i + 2, i + 1, i + 1, i + 2, i + 3});
  m->finish();
  return m;
}

// The world curve and the fog need a corner every few units: a mesh gets more only
// where its own edges are longer than that.
TEST(SceneRendererCut, AMeshIsCutOnlyAsFarAsItsLongestEdgeNeeds) {
  struct Case {
    const char* what;
    float step;
    Vec3 scale;
    int cuts;
  };
  const Case cases[] = {
      {"a road already cut every 4 units", 4, {1, 1, 1}, 0},
      {"the same road stretched four times", 4, {1, 1, 4}, 2},
      {"the same road made wide (its cross edges grow)", 4, {8, 1, 1}, 4},
      {"one long quad", 96, {1, 1, 1}, 5},
      {"a small prop", 96, {0.05f, 1, 0.05f}, 0},
  };
  for (const Case& c : cases) {
    const auto mesh = strip(c.step);
    const Vec3 size = mesh->boundsMax - mesh->boundsMin;
    const Vec3 extents{size.x * c.scale.x, size.y * c.scale.y, size.z * c.scale.z};
    const float longest = front::SceneRenderer::edgesOf(*mesh).longestScaled(c.scale);
    EXPECT_EQ(front::SceneRenderer::variantFor(*mesh, extents, longest), c.cuts) << c.what;
  }
}

// A round shape small on screen gets a coarser cut, one big on screen none, and
// nothing else is ever swapped.
TEST(SceneRendererCut, OnlySmallRoundShapesAreDrawnCoarser) {
  const auto sphere = Mesh::primitive("sphere");
  auto placeholder = Mesh::primitive("sphere");
  placeholder->placeholder = true;
  const auto box = Mesh::primitive("box");
  sphere->name = placeholder->name = "sphere";
  box->name = "box";
  struct Case {
    const char* what;
    const Mesh* mesh;
    float pixels;
    int level;
  };
  const Case cases[] = {
      {"a sphere filling the screen", sphere.get(), 600, 0},
      {"a sphere 16 pixels across", sphere.get(), 8, 1},
      {"a sphere 6 pixels across", sphere.get(), 3, 2},
      {"a sphere of a pixel", sphere.get(), 0.5f, Mesh::kCoarseLevels},
      {"a box of a pixel", box.get(), 0.5f, 0},
      {"a stand-in for a missing mesh", placeholder.get(), 0.5f, 0},
  };
  for (const Case& c : cases) {
    const int level = front::SceneRenderer::detailFor(*c.mesh, c.pixels);
    EXPECT_EQ(level, c.level) << c.what;
    if (level > 0) {
      EXPECT_LE(Mesh::coarseError(level) * c.pixels, 0.5f) << c.what << ": the outline moves too far";
    }
  }
}

}  // namespace

// Half of a long road lies behind the camera: those pieces are not sent, and what is in
// front still shows, near and far.
TEST_F(SceneRendererTest, ALongRoadSendsOnlyItsPiecesInView) {
  for (const char* name : {"Floor", "Right"}) tw->find(name)->get<MeshView>()->setEnabled(false);
  auto road = strip(0.25f);  // 768 triangles from z = 0 to 96
  Entity* holder = tw->find("Left");
  holder->transform().setLocalPosition({0, 0, -48});
  holder->transform().setLocalScale({1, 1, 1});
  holder->get<MeshView>()->mesh.reset(road.get());
  run(tw, 1);
  const Shot s = shot();
  EXPECT_TRUE(looksLike(s, project({0, 0, 4}), {1, 0, 0, 1}));
  EXPECT_TRUE(looksLike(s, project({0, 0, 30}), {1, 0, 0, 1}, 120));  // fogged a little
  const long drawn = desktop->renderer().sceneStats().triangles;
  EXPECT_GT(drawn, 0);
  EXPECT_LE(drawn, 768 / 2 + 2 * static_cast<long>(front::MeshPieces::kTrianglesPerPiece));
}

// A batch's poses are kept from frame to frame while it stands still; one that moves
// (a lane car's folded parts) is drawn where it is now, not where it was.
TEST_F(SceneRendererTest, AStaticBatchThatMovesIsDrawnWhereItIsNow) {
  tw->find("Left")->get<MeshView>()->setEnabled(false);
  auto pieces = std::make_shared<StaticPieces>();
  pieces->nodes.push_back({{0, 1, 0}, Quat{}, {1.5f, 1.5f, 1.5f}});
  const auto box = Mesh::primitive("box");
  pieces->meshes.push_back({box.get(), 0, 0, 1});
  pieces->materials.emplace_back(tw->assets().get<Material>("Paint"));
  Entity& car = tw->createEntity("Car");
  car.transform().setLocalPosition({-2, 1, 12});
  car.add<StaticBatch>().pieces = pieces;
  const auto at = project({-2, 2, 12}), moved = project({-6, 2, 12});
  for (int frame = 0; frame < 2; ++frame) {
    run(tw, 1);
    EXPECT_TRUE(looksLike(shot(), at, {1, 0, 0, 1})) << "frame " << frame;
  }
  car.transform().setLocalPosition({-6, 1, 12});
  run(tw, 1);
  const Shot s = shot();
  EXPECT_TRUE(looksLike(s, moved, {1, 0, 0, 1}));
  EXPECT_FALSE(looksLike(s, at, {1, 0, 0, 1})) << "drawn where it stood a frame ago";
}

TEST_F(SceneRendererTest, AMeshThatIsGoneTakesItsBuffersWithIt) {
  // Level after level, the asset store lets the last level's meshes go; the renderer
  // must not keep their buffers for the rest of the session.
  MeshView* view = tw->find("Left")->get<MeshView>();
  run(tw, 1);
  const int held = desktop->renderer().sceneStats().uploadedMeshes;
  std::unique_ptr<Mesh> lastLevels;
  // Each gone mesh's place is taken by something else, so no new mesh comes at an old
  // one's address (which would hide a buffer left behind by overwriting it).
  std::vector<std::unique_ptr<Mesh>> spacers;
  for (const char* shape : {"sphere", "box", "sphere", "box", "sphere", "box"}) {
    auto levelMesh = Mesh::primitive(shape);  // read while the last level's is still there
    view->mesh.reset(levelMesh.get());
    run(tw, 1);
    // This level's and, still alive while it was read, the last level's; none before.
    EXPECT_LE(desktop->renderer().sceneStats().uploadedMeshes, held + 2);
    lastLevels = std::move(levelMesh);
    spacers.push_back(std::make_unique<Mesh>());
  }
}
