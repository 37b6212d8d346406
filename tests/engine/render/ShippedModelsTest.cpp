// Every model the game ships for level designers: it loads, every part names a mesh and
// a declared material, and the car models are the shape the player's car expects.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/render/MeshView.h"
#include "engine/render/StaticBatch.h"
#include "engine/scene/Template.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

std::vector<std::string> templatesIn(const char* folder) {
  std::vector<std::string> names;
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(HOLDRIVE_CONTENT_DIR) / "templates" / folder))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

void checkParts(const Entity& e, int& views) {
  for (MeshView* v : e.getAll<MeshView>()) {
    ++views;
    ASSERT_NE(v->mesh.get(), nullptr) << e.path();
    EXPECT_FALSE(v->mesh->placeholder) << e.path();
    ASSERT_FALSE(v->materials.empty()) << e.path();
    for (const auto& m : v->materials) EXPECT_NE(m.get(), nullptr) << e.path();
  }
  if (const auto* batch = e.get<StaticBatch>())
    for (const auto& piece : batch->pieces->meshes) {
      ++views;
      ASSERT_NE(piece.mesh.get(), nullptr) << e.path();
      EXPECT_FALSE(piece.mesh->placeholder) << e.path();
      ASSERT_GT(piece.materialCount, 0u) << e.path();
      for (std::uint32_t m = 0; m < piece.materialCount; ++m) EXPECT_NE(batch->pieces->material(piece, m), nullptr);
    }
  for (const auto& c : e.children()) checkParts(*c, views);
}

TEST(ShippedModelsTest, EveryPropAndCarLoadsWithItsMeshesAndMaterials) {
  auto tw = TestWorld::withShippedContent();
  const auto props = templatesIn("props"), cars = templatesIn("cars");
  EXPECT_GE(props.size(), 20u);
  for (const auto& list : {props, cars})
    for (const auto& name : list) {
      Template* t = tw->world().assets().get<Template>(name);
      ASSERT_NE(t, nullptr) << name << ": " << tw->world().assets().lastError();
      int views = 0;
      checkParts(*t->root, views);
      EXPECT_GT(views, 0) << name;
    }
  for (const auto& line : tw->log().lines()) ADD_FAILURE() << line;
}

TEST(ShippedModelsTest, ThePlayersCarModelsAreTaggedAndHaveWheelsAndWindows) {
  auto tw = TestWorld::withShippedContent();
  for (int i = 0; i < 8; ++i) {
    const std::string name = "CarModel" + std::to_string(i);
    Template* t = tw->world().assets().get<Template>(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->root->tag, "Player") << name;  // the player's car swaps its model by this tag
    int wheels = 0, glass = 0;
    const auto isGlass = [](const Material* m) { return m && m->name.find("Glass") != std::string::npos; };
    for (const auto& part : t->root->children()) {
      if (part->name.rfind("Wheel", 0) == 0) ++wheels;
      if (auto* v = part->get<MeshView>(); v && isGlass(v->material())) ++glass;
    }
    // The fixed parts are folded into the model's batch when it is read.
    if (auto* batch = t->root->get<StaticBatch>())
      for (const auto& piece : batch->pieces->meshes)
        if (isGlass(batch->pieces->material(piece, 0))) ++glass;
    EXPECT_EQ(wheels, 4) << name;
    EXPECT_GE(glass, 1) << name;
  }
}

// A prop marked static that a level gives more than looks would be kept, entity by
// entity, on every copy of the level: the scenery of every shipped level folds whole.
TEST(ShippedModelsTest, TheStaticSceneryOfEveryShippedLevelFolds) {
  auto tw = TestWorld::withShippedContent();
  const std::function<void(const Entity&)> noStaticLeft = [&](const Entity& e) {
    for (const auto& c : e.children()) {
      EXPECT_FALSE(c->isStatic()) << c->path();
      noStaticLeft(*c);
    }
  };
  for (const auto& name : templatesIn("../levels")) {
    const Template* t = tw->world().assets().getRecent<Template>(name);
    ASSERT_NE(t, nullptr) << name << ": " << tw->world().assets().lastError();
    noStaticLeft(*t->root);
  }
  for (const auto& line : tw->log().lines()) ADD_FAILURE() << line;
}

}  // namespace
