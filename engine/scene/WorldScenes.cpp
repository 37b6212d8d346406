// Scene loading: scene files are read once into prototypes; every load copies them.
#include "engine/core/Log.h"
#include "engine/scene/Clone.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace hd {

// The flag goes up before the read, so a missing or broken index is tried once and the list then
// stays empty. Entries that are not strings are skipped and take no number: ["a", 3, "b"] makes
// "b" scene 1.
const std::vector<std::string>& World::buildScenes() {
  if (!buildScenesRead_) {
    buildScenesRead_ = true;
    Json j;
    std::string error;
    const auto file = contentDir_ / "scenes" / "index.json";
    if (readJsonFile(file, j, error) && j.contains("scenes") && j["scenes"].is_array()) {
      for (const auto& s : j["scenes"])
        if (s.is_string()) buildScenes_.push_back(s.get<std::string>());
    } else if (!error.empty()) {
      Log::warning(error);
    }
  }
  return buildScenes_;
}

// The cast is needed because the first call may read the index file. Returns -1 when the active
// scene is not listed.
int World::activeSceneIndex() const {
  const auto& list = const_cast<World*>(this)->buildScenes();
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i] == activeScene_) return static_cast<int>(i);
  return -1;
}

// A later request in the same frame replaces this one, and a bad name shows up only when
// endOfFrame tries to load it.
void World::loadScene(std::string_view name) { pendingScene_ = std::string(name); }

void World::loadScene(int buildIndex) {
  const auto& list = buildScenes();
  // A number out of range leaves an earlier request standing.
  if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= list.size()) {
    Log::errorf("loadScene: there is no scene number {} ({} scenes are listed)", buildIndex, list.size());
    return;
  }
  pendingScene_ = list[static_cast<std::size_t>(buildIndex)];
}

bool World::buildScene(const std::string& name, std::string* error) {
  // Only successful reads are kept, so a scene that failed is read from disk again on the next
  // try.
  if (scenePrototypes_.count(name)) return true;
  const auto file = contentDir_ / "scenes" / (name + ".json");
  Json j;
  std::string why;
  if (!readJsonFile(file, j, why)) {
    if (error) *error = why;
    return false;
  }
  // The file may hold the object list itself or wrap it in "objects".
  const Json& objects = j.is_object() && j.contains("objects") ? j["objects"] : j;
  auto loaded = loadObjects(objects, file.string(), assets_);
  if (!loaded.errors.empty()) {
    if (error) *error = joinErrors(loaded.errors);
    return false;
  }
  scenePrototypes_[name] = std::move(loaded.roots);
  return true;
}

bool World::loadSceneNow(std::string_view sceneName, std::string* error) {
  const std::string name(sceneName);
  // This comes before any teardown, so a failed load leaves the current scene running.
  if (!buildScene(name, error)) return false;
  for (auto& s : systems_) s.system->beforeSceneLoad();

  // Tear down everything that is not kept, hooks first, as a destroy would.
  for (auto& r : roots_)
    if (!r->keptAcrossLoads_ && !r->destroying_) {
      markDestroying(*r);
      destroyEntities_.emplace_back(r.get());
    }
  flushDestroys();

  // Copy all roots with one table so references between them land on the copies.
  const auto& prototypes = scenePrototypes_[name];
  RemapTable table;
  std::vector<Entity*> fresh;
  for (const auto& p : prototypes) {
    auto copy = cloneTree(*p, table);
    fresh.push_back(copy.get());
    roots_.push_back(std::move(copy));
  }
  // The table must hold the copies of all roots before the first remap, since an early root may
  // refer to a later one. Hooks wait for a loop of their own, so none runs while another root
  // still points at prototypes.
  for (Entity* e : fresh) {
    remapTree(*e, table);
    e->refreshActive(true);
    enterWorld(*e);
  }
  // Set before the hooks run, so an onCreate that asks for the active scene gets the new one.
  activeScene_ = name;
  ++sceneLoads_;
  for (Entity* e : fresh) {
    const Ref<Entity> guard(e);
    if (guard) runEnterHooks(*e);
  }
  return true;
}

}  // namespace hd
