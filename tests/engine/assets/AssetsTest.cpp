// Templates asked for as recent ones are let go, with what only they use, once they
// fall out of the few most recently asked for; kept assets and what they use stay.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Assets.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Template.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

constexpr const char* kTriangle = R"({"positions": [0, 0, 0, 1, 0, 0, 0, 0, 1], "indices": [0, 1, 2]})";

std::string level(const std::string& name) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "MeshView", "mesh": "mesh:Road)" + name +
         R"("}], "children": [{"name": "Sign", "components": [{"type": "MeshView", "mesh": "mesh:Shared"}]}]})";
}

TEST(AssetsRecent, OnlyTheMostRecentStayWithWhatOnlyTheyUse) {
  TestWorld tw;
  for (const std::string n : {"A", "B", "C"}) {
    tw.write("levels/" + n + ".json", level(n));
    tw.write("meshes/Road" + n + ".json", kTriangle);
  }
  tw.write("meshes/Shared.json", kTriangle);
  tw.write("templates/Prop.json", R"({"name": "Prop", "components": [{"type": "MeshView", "mesh": "mesh:Shared"}]})");
  Assets assets(tw.contentDir(), 2);  // two, to see which one goes

  const Ref<Template> a = assets.getRecent<Template>("A");
  ASSERT_TRUE(a) << assets.lastError();
  // Shared was first loaded for A; a kept template using it keeps it past A.
  ASSERT_NE(assets.get<Template>("Prop"), nullptr) << assets.lastError();
  ASSERT_NE(assets.getRecent<Template>("B"), nullptr);
  EXPECT_EQ(assets.getRecent<Template>("A"), a.get()) << "still held: not read again";

  ASSERT_NE(assets.getRecent<Template>("C"), nullptr);  // B was asked for longest ago
  EXPECT_FALSE(assets.holds<Template>("B"));
  EXPECT_FALSE(assets.holds<Mesh>("RoadB"));
  EXPECT_TRUE(a) << "A was asked for after B";
  for (const char* mesh : {"RoadA", "RoadC", "Shared"}) EXPECT_TRUE(assets.holds<Mesh>(mesh)) << mesh;

  ASSERT_NE(assets.getRecent<Template>("B"), nullptr);
  EXPECT_FALSE(a) << "a Ref to a template let go reads null";
  EXPECT_FALSE(assets.holds<Mesh>("RoadA"));
  EXPECT_TRUE(assets.holds<Mesh>("Shared"));
  EXPECT_TRUE(assets.holds<Template>("Prop"));
  Template* again = assets.getRecent<Template>("A");
  ASSERT_NE(again, nullptr) << "read again from its file";
  EXPECT_EQ(again->root->name, "A");
}

struct BadLevel {
  const char* what;
  const char* file;  // null: no file at all
  const char* error;
};

class AssetsRecentFailure : public ::testing::TestWithParam<BadLevel> {};

TEST(AssetsRecent, TheGameKeepsOneLevel) {
  TestWorld tw;
  for (const std::string n : {"A", "B"}) tw.write("levels/" + n + ".json", level(n));
  Assets& assets = tw->assets();
  ASSERT_NE(assets.getRecent<Template>("A"), nullptr);
  EXPECT_EQ(assets.getRecent<Template>("A"), assets.getRecent<Template>("A"));
  ASSERT_NE(assets.getRecent<Template>("B"), nullptr);
  EXPECT_FALSE(assets.holds<Template>("A"));
  EXPECT_FALSE(assets.holds<Mesh>("RoadA"));
}

TEST(AssetsRecent, ALevelReadIsAnnouncedOnceTheOldOneHasGoneAndOnlyWhenReadFromItsFile) {
  // The world's modules let go of what they keep for the level in play at this call,
  // so it must come only when another level is really read, with the old one gone.
  TestWorld tw;
  for (const std::string n : {"A", "B"}) tw.write("levels/" + n + ".json", level(n));
  tw.write("templates/Prop.json", R"({"name": "Prop", "components": [{"type": "MeshView", "mesh": "mesh:Shared"}]})");
  tw.write("meshes/Shared.json", kTriangle);
  Assets& assets = tw->assets();
  int calls = 0;
  bool oldStillHeld = false;
  assets.beforeRecentRead([&] {
    ++calls;
    oldStillHeld = oldStillHeld || assets.holds<Template>("A");
  });
  ASSERT_NE(assets.getRecent<Template>("A"), nullptr);
  ASSERT_NE(assets.getRecent<Template>("A"), nullptr);  // a retry: the same level, held
  ASSERT_NE(assets.get<Template>("Prop"), nullptr);     // kept content is no level
  EXPECT_EQ(calls, 1);
  ASSERT_NE(assets.getRecent<Template>("B"), nullptr);
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(oldStillHeld);
}

TEST_P(AssetsRecentFailure, SaysWhyNamingTheFileAndIsNotReadAgain) {
  TestWorld tw;
  if (GetParam().file) tw.write("levels/Bad.json", GetParam().file);
  Assets& assets = tw->assets();
  EXPECT_EQ(assets.getRecent<Template>("Bad"), nullptr);
  const std::string error = assets.lastError();
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
  if (GetParam().file) {
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
  }

  // Mended on disk, it still fails: a retry costs no read and says the same.
  tw.write("levels/Bad.json", level("Bad"));
  tw.write("meshes/RoadBad.json", kTriangle);
  EXPECT_EQ(assets.getRecent<Template>("Bad"), nullptr);
  EXPECT_EQ(assets.lastError(), error);
  EXPECT_FALSE(assets.holds<Mesh>("Shared")) << "nothing half-loaded stays behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssetsRecentFailure,
    ::testing::Values(
        BadLevel{"Missing", nullptr, "template 'Bad' not found"},
        BadLevel{"Truncated", R"({"name": "Bad", "children": [)", "parse error"},
        BadLevel{"UnknownComponent",
                 R"({"name": "Bad", "children": [{"components": [{"type": "MeshView", "mesh": "mesh:Shared"}]},
                                   {"components": [{"type": "NoSuchThing"}]}]})",
                 "unknown component type 'NoSuchThing'"},
        BadLevel{"NamesItself",
                 R"({"name": "Bad", "children": [{"components": [{"type": "MeshView", "mesh": "mesh:Shared"}]},
                                   {"template": "Bad"}]})",
                 "refers to itself"}),
    [](const ::testing::TestParamInfo<BadLevel>& c) { return std::string(c.param.what); });

}  // namespace
