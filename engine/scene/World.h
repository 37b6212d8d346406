#pragma once
// The running game: the entity trees of the active scene and the kept ones, the frame
// loop, scene loading, spawning and destruction, routines and delayed calls.
//
// Frame order (step): 1 time, 2 input, 3 pending onStarts, 4 physics and contacts
// (not while the time scale is 0), 5 onUpdate, 6 delayed calls, web requests, then
// routines, 7 tweens, then the services, 8 onAfterUpdate, 9 render, 10 end of frame: destroys, then a
// requested scene load.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioOutput.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Settings.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Pointer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Entity.h"
#include "engine/scene/FrameSystem.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Template.h"
#include "engine/store/Store.h"

namespace hd {

struct WorldConfig {
  std::filesystem::path contentDir;
  std::unique_ptr<Store> store;  // a memory store when empty
  float fixedDelta = 1.0f / 300.0f;
};

class World {
 public:
  explicit World(WorldConfig config);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- the context: what a component reaches through world() ---
  [[nodiscard]] Time& time() { return time_; }
  [[nodiscard]] Random& random() { return random_; }
  [[nodiscard]] Settings& settings() { return settings_; }
  [[nodiscard]] App& app() { return app_; }
  [[nodiscard]] RenderSettings& renderSettings() { return renderSettings_; }
  [[nodiscard]] Input& input() { return input_; }
  // Where sources are heard; null headless. The front end installs its own and takes
  // it away before it goes.
  [[nodiscard]] AudioOutput* audioOutput() const { return audioOutput_; }
  void setAudioOutput(AudioOutput* output) { audioOutput_ = output; }
  [[nodiscard]] Assets& assets() { return assets_; }
  [[nodiscard]] Store& store() { return *store_; }
  // The pointer as the front end or a runner sets it; the game reads it through input().
  [[nodiscard]] Pointer& pointer() { return pointer_; }
  [[nodiscard]] float fixedDelta() const { return fixedDelta_; }
  void setFixedDelta(float dt) { fixedDelta_ = dt; }

  // --- scenes ---
  // Loads a scene at once (start-up, tests); false and `error` when it fails to load.
  bool loadSceneNow(std::string_view name, std::string* error = nullptr);
  // Asks for a scene load at the end of this frame; the rest of the frame still runs.
  void loadScene(std::string_view name);
  void loadScene(int buildIndex);
  [[nodiscard]] const std::string& activeScene() const { return activeScene_; }
  [[nodiscard]] int activeSceneIndex() const;
  [[nodiscard]] bool sceneLoadPending() const { return pendingScene_.has_value(); }
  [[nodiscard]] int sceneLoads() const { return sceneLoads_; }

  // --- objects ---
  Entity& createEntity(std::string name, Entity* parent = nullptr);
  // Copies a template (or a live entity) into the world under `parent` (null: a root),
  // runs onCreate and onEnable on the copy, and returns it.
  Entity* spawn(const Template& source, Entity* parent = nullptr);
  Entity* spawn(const Template& source, Entity* parent, Vec3 position, Quat rotation);
  Entity* spawn(const Entity& source, Entity* parent, Vec3 position, Quat rotation);
  // Takes a free entity tree into the world and runs its creation hooks.
  Entity& adopt(std::unique_ptr<Entity> root, Entity* parent = nullptr);
  // Removes at the end of this frame, or after `delaySeconds` of game time.
  void destroy(Entity& entity, float delaySeconds = 0);
  void destroy(Component& component, float delaySeconds = 0);
  void keepAcrossLoads(Entity& entity);

  [[nodiscard]] const std::vector<std::unique_ptr<Entity>>& roots() const { return roots_; }
  // Goes up whenever an entity of this world moves to another parent, so a system that
  // keeps what lies above its entities knows when to look again.
  [[nodiscard]] std::uint64_t parentsChanged() const { return parentsChanged_; }
  // Finds by path of names from a root: "Canvas/HudPanel/Progress".
  [[nodiscard]] Entity* find(std::string_view path) const;
  template <typename T>
  [[nodiscard]] T* findFirst(bool includeInactive = false) const {
    for (const auto& r : roots_)
      if (!r->isBeingDestroyed())
        if (T* t = r->findInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  [[nodiscard]] std::vector<T*> findAll(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& r : roots_)
      if (!r->isBeingDestroyed()) r->findAllInChildren<T>(out, includeInactive);
    return out;
  }

  // --- frames ---
  void step(float unscaledDelta);
  void step() { step(fixedDelta_); }
  void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) step();
  }

  // --- modules ---
  // Within a phase, modules step by `order` (lowest first), then in the order added.
  void addSystem(FramePhase phase, std::unique_ptr<FrameSystem> system, int order = 0);
  template <typename T>
  [[nodiscard]] T* system() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.system.get())) return t;
    return nullptr;
  }
  // --- services ---
  // One object of each type per world, made on first use (handed the world when its
  // constructor takes one) and kept across scene loads until the world goes. State that
  // lives for a whole run hangs here rather than in class-wide variables, so a new world
  // (every test) starts fresh.
  template <typename T>
  T& service() {
    if (T* found = findService<T>()) return *found;
    std::shared_ptr<T> made;
    if constexpr (std::is_constructible_v<T, World&>)
      made = std::make_shared<T>(*this);
    else
      made = std::make_shared<T>();
    T& ref = *made;
    services_.push_back({typeid(T), std::move(made)});
    return ref;
  }
  template <typename T>
  [[nodiscard]] T* findService() const {
    for (const auto& s : services_)
      if (s.type == typeid(T)) return static_cast<T*>(s.object.get());
    return nullptr;
  }

  // Tells every live component that the application was paused or resumed.
  void appPause(bool paused);
  // Routines running now (tests check that they end with their owners).
  [[nodiscard]] std::size_t routineCount() const { return routines_.size(); }

 private:
  // Entities and components tell the world what happens to them; nothing else does.
  friend class Entity;
  friend class Component;
  void addRoutine(Component& owner, Routine routine);
  void stopRoutines(const Component& owner);
  void addCall(Component& owner, std::string operation, float delaySeconds);
  void cancelCalls(const Component& owner, std::string_view operation);
  void onComponentAttached(Component& c);
  void onActiveChanged(Entity& e, bool wasActive);
  void onEnabledChanged(Component& c);
  [[nodiscard]] const std::vector<std::string>& buildScenes();
  struct RoutineSlot {
    Ref<Component> owner;
    Routine::Handle handle;
    long startedFrame;
  };
  struct PendingCall {
    Ref<Component> owner;
    std::string operation;
    double remaining;
    long scheduledFrame;
  };
  struct DelayedDestroy {
    Ref<Object> target;
    double remaining;
    long scheduledFrame;
  };
  struct ServiceSlot {
    std::type_index type;
    std::shared_ptr<void> object;
  };
  struct SystemSlot {
    FramePhase phase;
    int order = 0;
    std::unique_ptr<FrameSystem> system;
  };

  void stepSystems(FramePhase phase, float delta);
  std::vector<FrameSystem*> stepped_;  // scratch of stepSystems, kept to spare allocations
  void runStarts();
  void runUpdates(bool after);
  void runCalls();
  void runRoutines();
  void endOfFrame();

  void enterWorld(Entity& e);
  void runEnterHooks(Entity& e);
  void activate(Component& c);
  void deactivate(Component& c);
  void markDestroying(Entity& e);
  void destroyNow(Entity& e);
  void destroyNow(Component& c);
  void runDestroyHooks(Entity& e);
  void retire(Component& c);
  void unregister(Component& c);
  void unregisterTree(Entity& e);
  void listHooks(Component& c);
  void flushDestroys();
  void compactComponents();
  bool buildScene(const std::string& name, std::string* error);

  std::filesystem::path contentDir_;
  Assets assets_;
  std::unique_ptr<Store> store_;
  float fixedDelta_;
  Time time_;
  Random random_;
  Settings settings_;
  App app_{settings_};
  RenderSettings renderSettings_;
  Pointer pointer_;
  Input input_{pointer_};
  AudioOutput* audioOutput_ = nullptr;

  std::vector<std::unique_ptr<Entity>> roots_;
  std::uint64_t parentsChanged_ = 0;
  std::vector<Component*> components_;  // creation order; null where one was removed
  std::size_t liveComponents_ = 0;
  // The components an update loop visits ([0] onUpdate, [1] onAfterUpdate), in creation
  // order: every one until its first call shows it has no such hook of its own.
  std::vector<Component*> hooked_[2];
  std::size_t hookHoles_[2] = {0, 0};
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<RoutineSlot> routines_;
  std::vector<PendingCall> calls_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<Ref<Entity>> destroyEntities_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<SystemSlot> systems_;
  std::vector<ServiceSlot> services_;  // torn down last, newest first

  std::string activeScene_;
  std::optional<std::string> pendingScene_;
  std::vector<std::string> buildScenes_;
  bool buildScenesRead_ = false;
  std::map<std::string, std::vector<std::unique_ptr<Entity>>, std::less<>> scenePrototypes_;
  int sceneLoads_ = 0;
};

}  // namespace hd
