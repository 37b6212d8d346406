#pragma once
// An object of a scene: a name, one tag, an active flag, a transform, ordered children
// and components. Entities are owned by their parent (or the world, for roots).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace hd {

class World;
struct CloneAccess;

class Entity;
// Most entities hold one or two of each; their lists come from the same pool as they do.
using EntityList = std::vector<std::unique_ptr<Entity>, pool::Allocator<std::unique_ptr<Entity>>>;
using ComponentList = std::vector<std::unique_ptr<Component>, pool::Allocator<std::unique_ptr<Component>>>;

class Entity : public Object {
 public:
  explicit Entity(std::string name = "Entity");
  ~Entity() override;

  std::string name;
  std::string tag = "Untagged";

  [[nodiscard]] Transform& transform() { return transform_; }
  [[nodiscard]] const Transform& transform() const { return transform_; }

  // Content's promise that this subtree never moves, changes or is looked up, and only
  // draws: a template's loader may fold it into its parent's StaticBatch.
  [[nodiscard]] bool isStatic() const { return static_; }
  void setStatic(bool isStatic) { static_ = isStatic; }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool active);

  [[nodiscard]] Entity* parent() const { return parent_; }
  [[nodiscard]] std::size_t childCount() const { return children_.size(); }
  [[nodiscard]] Entity* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  [[nodiscard]] const EntityList& children() const { return children_; }
  // Finds a descendant by a '/'-separated path of names.
  [[nodiscard]] Entity* findChild(std::string_view path) const;
  // Moves this entity under `newParent` (null: to the roots of its world), keeping its
  // world pose when `keepWorldPose`.
  void setParent(Entity* newParent, bool keepWorldPose = true);
  [[nodiscard]] bool isDescendantOf(const Entity& other) const;
  // Takes ownership of a free entity (one with no parent and no world) as the last child.
  Entity& addChild(std::unique_ptr<Entity> child);
  // Hands over every child of an entity of a free tree (one in no world), for a loader
  // that rebuilds a tree before it is kept; nothing for an entity in a world.
  [[nodiscard]] EntityList takeChildren();

  [[nodiscard]] World* world() const { return world_; }
  [[nodiscard]] bool isBeingDestroyed() const { return destroying_; }
  [[nodiscard]] std::string path() const;

  template <typename T, typename... Args>
  T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  Component& attach(std::unique_ptr<Component> component);

  template <typename T>
  [[nodiscard]] T* get() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isBeingDestroyed()) return t;
    return nullptr;
  }
  template <typename T>
  [[nodiscard]] std::vector<T*> getAll() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isBeingDestroyed()) out.push_back(t);
    return out;
  }
  // This entity first, then its descendants in order; inactive ones only when asked.
  template <typename T>
  [[nodiscard]] T* findInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && world_) return nullptr;
    if (T* t = get<T>()) return t;
    for (const auto& ch : children_)
      if (T* t = ch->findInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  void findAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && world_) return;
    for (T* t : getAll<T>()) out.push_back(t);
    for (const auto& ch : children_) ch->findAllInChildren<T>(out, includeInactive);
  }
  template <typename T>
  [[nodiscard]] T* findInParents() const {
    for (const Entity* e = this; e; e = e->parent_)
      if (T* t = e->get<T>()) return t;
    return nullptr;
  }

  [[nodiscard]] const ComponentList& components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  friend struct CloneAccess;  // engine/scene/Clone.cpp
  void refreshActive(bool parentActive);
  std::unique_ptr<Entity> detachChild(Entity& child);

  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool keptAcrossLoads_ = false;
  bool static_ = false;
  Entity* parent_ = nullptr;
  World* world_ = nullptr;
  EntityList children_;
  ComponentList components_;
};

template <typename T>
T* Component::get() const {
  return entity_->get<T>();
}

}  // namespace hd
