// Every model the game ships for level designers: it loads, every part names a mesh and
// a declared material, and the car models are the shape the player's car expects.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/render/MeshView.h"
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
    for (const auto& part : t->root->children()) {
      if (part->name.rfind("Wheel", 0) == 0) ++wheels;
      if (auto* v = part->get<MeshView>(); v && v->material() && v->material()->name.find("Glass") != std::string::npos)
        ++glass;
    }
    EXPECT_EQ(wheels, 4) << name;
    EXPECT_GE(glass, 1) << name;
  }
}

}  // namespace
