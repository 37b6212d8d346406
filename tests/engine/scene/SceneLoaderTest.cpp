/*
 * Checks how scene files turn into live objects, and what happens when they can't. The error tests
 * write a faulty scene, load it with loadSceneNow, which reports failure in its return value and
 * an error text, and look for the words that lead an author to the mistake. The other tests follow
 * button bindings from JSON to the component they call, and a load requested through loadScene,
 * which waits for the end of the frame. Types must be registered before a scene that uses them is
 * loaded.
 */
#include <gtest/gtest.h>

#include "Probe.h"
#include "engine/ui/Button.h"
#include "support/TestWorld.h"

using namespace hd;
using namespace hd::test;

namespace {

struct BadData {
  const char* what;
  // Raw JSON for the scene's object array; the test pastes it between the opening and closing of
  // the document.
  const char* objects;
  const char* expected;  // the error must name this
};

class SceneLoaderErrors : public ::testing::TestWithParam<BadData> {};

TEST_P(SceneLoaderErrors, NameTheFileTheObjectAndTheField) {
  registerProbes();
  TestWorld tw;
  tw.write("scenes/bad.json", std::string(R"({"objects": )") + GetParam().objects + "}");
  std::string error;
  EXPECT_FALSE(tw->loadSceneNow("bad", &error));
  // The text is printed on failure, so a changed message can be compared with the expected part
  // straight away.
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Two cases carry numbers that JSON can hold but the field can't: 4294967296 is 2^32, which would
// wrap to 0 in 32 bits, and 1e300 is far above the largest float, about 3.4e38. An object whose
// name can't be read is reported as Entity behind its parents' path, hence "A/Entity".
INSTANTIATE_TEST_SUITE_P(
    Cases, SceneLoaderErrors,
    ::testing::Values(
        BadData{"unknown type", R"([{"name": "A", "components": [{"type": "Nope"}]}])",
                "unknown component type 'Nope'"},
        BadData{"unknown field", R"([{"name": "A", "components": [{"type": "Probe", "valu": 1}]}])", "field 'valu'"},
        BadData{"wrong kind", R"([{"name": "A", "components": [{"type": "Probe", "value": "x"}]}])", "field 'value'"},
        BadData{"dangling reference", R"([{"name": "A", "components": [{"type": "Probe", "target": "@Gone"}]}])",
                "'Gone' does not resolve"},
        BadData{
            "unknown operation",
            R"([{"name": "A", "components": [{"type": "Probe"}, {"type": "Button", "onClick": [{"target": "@A#Probe", "op": "Pokee"}]}]}])",
            "'Pokee' is not an operation"},
        BadData{"missing template", R"([{"template": "NoSuchTemplate"}])", "NoSuchTemplate"},
        BadData{"unknown key", R"([{"name": "A", "colour": 1}])", "unknown key 'colour'"},
        BadData{"name not text", R"([{"name": 5, "components": []}])", "Entity: field 'name': expected a string"},
        BadData{"child name not text", R"([{"name": "A", "children": [{"name": ["B"]}]}])",
                "A/Entity: field 'name': expected a string"},
        BadData{"whole number past int", R"([{"name": "A", "components": [{"type": "Probe", "value": 4294967296}]}])",
                "A: field 'value': whole number out of range"},
        BadData{"position past float", R"([{"name": "A", "position": [0, 1e300, 0]}])", "A: field 'position'"},
        BadData{"position part not a number", R"([{"name": "A", "position": {"x": "1"}}])",
                "A: field 'position': 'x' is not a number"}),
    [](const auto& param) {
      std::string n = param.param.what;
      // GoogleTest allows only letters, digits and underscores in these names, so "unknown type"
      // becomes "unknown_type". Two cases with the same text would clash.
      for (char& c : n)
        if (c == ' ') c = '_';
      return n;
    });

TEST(SceneLoader, ObjectsNestedWithoutEndAreAnErrorNotAStackOverflow) {
  std::string objects = R"([{"name": "A")";
  // Each pass opens one child and the loop below closes it again; one pass would give [{"name":
  // "A", "children": [{"name": "B"}]}]. The JSON is therefore well formed, and only its depth is
  // at fault.
  for (int i = 0; i < 5000; ++i) objects += R"(, "children": [{"name": "B")";
  for (int i = 0; i < 5000; ++i) objects += "}]";
  objects += "}]";
  TestWorld tw;
  tw.write("scenes/deep.json", R"({"objects": )" + objects + "}");
  std::string error;
  EXPECT_FALSE(tw->loadSceneNow("deep", &error));
  EXPECT_NE(error.find("objects nested deeper than 64"), std::string::npos) << error;
}

TEST(SceneLoader, BrokenJsonIsAnErrorAndTheRunningSceneStays) {
  registerProbes();
  TestWorld tw;
  tw.write("scenes/good.json", R"({"objects": [{"name": "Keep", "components": [{"type": "Probe"}]}]})");
  tw.write("scenes/broken.json", R"({"objects": [ {"name": )");
  tw.load("good");
  std::string error;
  EXPECT_FALSE(tw->loadSceneNow("broken", &error));
  EXPECT_NE(error.find("broken.json"), std::string::npos);
  // The failed load must leave both the old objects and the active scene's name as they were.
  EXPECT_NE(tw->find("Keep"), nullptr);
  EXPECT_EQ(tw->activeScene(), "good");
}

TEST(SceneLoader, ButtonBindingsCallOperationsByName) {
  registerProbes();
  TestWorld tw;
  tw.write("scenes/ui.json", R"({"objects": [
    {"name": "Menu", "components": [{"type": "Probe"}]},
    {"name": "Play", "components": [{"type": "Button", "onClick": [{"target": "@Menu#Probe", "op": "Poke"}]}]}
  ]})");
  tw.load("ui");
  auto* button = tw->find("Play")->get<Button>();
  int listened = 0;
  button->addListener([&] { ++listened; });
  button->click();
  // One click reaches both kinds of receiver: the operation bound in the scene file and the
  // listener added in code.
  EXPECT_EQ(tw->find("Menu")->get<Probe>()->pokes, 1);
  EXPECT_EQ(listened, 1);
  // A button that is not interactable ignores click() too, so the count stays at 1.
  button->interactable = false;
  button->click();
  EXPECT_EQ(listened, 1);
}

// The statements after a scene-load request still run: the load waits for the end of
// the frame.
class Reloader : public Component {
 public:
  // Set after the request, so it shows that Reload ran on to its end.
  bool after = false;
  void Reload() {
    world().loadScene("main");
    after = true;
    journal().push_back(std::string("after request, scene still ") + world().activeScene());
  }
};

TEST(SceneLoader, ALoadRequestedDuringAFrameWaitsForItsEnd) {
  registerProbes();
  Registry::global().add<Reloader>("Reloader").op("Reload", &Reloader::Reload);
  TestWorld tw;
  tw.write("scenes/main.json",
           R"({"objects": [{"name": "R", "components": [{"type": "Reloader"}, {"type": "Probe"}]}]})");
  tw.load("main");
  tw.step();
  Ref<Reloader> r = tw->find("R")->get<Reloader>();
  journal().clear();
  // Called between frames, so the next step still updates the old R before the load replaces it.
  // That gives the order update, destroy, create below.
  r->Reload();
  EXPECT_TRUE(r->after);
  tw.step();
  EXPECT_FALSE(r);
  EXPECT_EQ(journal().front(), "after request, scene still main");
  EXPECT_EQ(journalOf({"R.update", "R.destroy", "R.create"}),
            (std::vector<std::string>{"R.update", "R.destroy", "R.create"}));
  // The first load and the reload both count, although they name the same scene.
  EXPECT_EQ(tw->sceneLoads(), 2);
}

}  // namespace
