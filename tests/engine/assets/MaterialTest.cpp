/*
 * Checks that Assets finds materials declared in materials.json and in the files under materials/,
 * that the first of two declarations with one name wins, and that a bad colour leaves the material
 * usable.
 */
#include <gtest/gtest.h>

#include "engine/assets/Material.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

TEST(MaterialTest, DeclarationsComeFromTheMainFileAndEveryPartFile) {
  TestWorld tw;
  tw.write("materials.json", R"({"Road": {"color": [0.2, 0.2, 0.2]}})");
  tw.write("materials/cars.json",
           R"({"CarRed": {"color": [1, 0, 0, 1], "shader": "lit"}, "Road": {"color": [1, 1, 1]}})");
  tw.write("materials/props.json",
           R"({"Lamp": {"color": "#ffff00", "shader": "unlit"}, "Glass": {"color": [0.5, "blue", 1]}})");
  Material* road = tw->assets().get<Material>("Road");
  Material* red = tw->assets().get<Material>("CarRed");
  ASSERT_NE(road, nullptr);
  ASSERT_NE(red, nullptr);
  // Three numbers are enough for a colour; alpha is then 1.
  EXPECT_EQ(road->color, (Color{0.2f, 0.2f, 0.2f, 1}));  // the first declaration stays
  EXPECT_EQ(red->color, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(tw.log().contains("'Road' is declared twice"));

  // A bad colour keeps the default and says which material.
  Material* lamp = tw->assets().get<Material>("Lamp");
  Material* glass = tw->assets().get<Material>("Glass");
  ASSERT_NE(lamp, nullptr);
  ASSERT_NE(glass, nullptr);
  EXPECT_EQ(lamp->shader, "unlit");
  // One bad component rejects the whole colour: Glass is plain white, not a mix that keeps the
  // 0.5.
  EXPECT_EQ(glass->color, (Color{1, 1, 1, 1}));
  EXPECT_TRUE(tw.log().contains("'Glass'"));
  // An undeclared name gives null, not a default material.
  EXPECT_EQ(tw->assets().get<Material>("Nowhere"), nullptr);
}

}  // namespace
