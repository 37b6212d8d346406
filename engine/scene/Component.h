#pragma once
// Base class of every behaviour. The world calls the hooks; a component overrides the
// ones it needs. The order is fixed and documented in docs/ENGINE.md.
#include <cstddef>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/scene/Contact.h"

namespace hd {

class Entity;
class Transform;
class World;
class Routine;
struct CloneAccess;
struct TypeInfo;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  [[nodiscard]] Entity& entity() const { return *entity_; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] World& world() const;

  [[nodiscard]] bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const;
  // True from the call to destroy until the component is gone at the end of the frame.
  [[nodiscard]] bool isBeingDestroyed() const { return destroying_; }

  // The registered type of this component (name, fields, operations); null when the
  // type was never registered.
  [[nodiscard]] const TypeInfo* typeInfo() const;

  // Runs `routine` from now on, one step a frame; it dies with this component or when
  // its entity goes inactive.
  void startRoutine(Routine routine);
  void stopAllRoutines();
  // Calls the registered operation `operation` of this component after `delaySeconds`
  // of game time. An unknown name is logged and ignored.
  void callLater(std::string_view operation, float delaySeconds);
  void cancelCalls(std::string_view operation = {});

  template <typename T>
  [[nodiscard]] T* get() const;

 protected:
  friend class World;
  friend class Entity;
  friend struct CloneAccess;
  virtual void onCreate() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onStart() {}
  // These two run here only for a type that has none of its own: the world then stops
  // visiting this component for it.
  virtual void onUpdate() { lacksUpdate_ = true; }
  virtual void onAfterUpdate() { lacksAfterUpdate_ = true; }
  virtual void onDestroy() {}

 public:
  // Contact and pause hooks are public so the physics layer and the app can deliver them.
  virtual void onTriggerBegin(Contact&) {}
  virtual void onCollisionBegin(Contact&) {}
  virtual void onAppPause(bool /*paused*/) {}

 private:
  Entity* entity_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // onEnable ran without a matching onDisable
  bool startQueued_ = false;
  bool destroying_ = false;
  bool lacksUpdate_ = false;
  bool lacksAfterUpdate_ = false;
  bool timedWork_ = false;                  // has started a routine or a delayed call: the world has some to stop
  mutable const TypeInfo* type_ = nullptr;  // found on first use; registrations never move
  std::size_t slot_ = static_cast<std::size_t>(-1);  // index in the world's list of components
  // Index in the world's lists of components with an onUpdate and an onAfterUpdate.
  std::size_t hookSlots_[2] = {static_cast<std::size_t>(-1), static_cast<std::size_t>(-1)};
};

}  // namespace hd
