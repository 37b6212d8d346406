/*
 * Keeps an entity tree consistent as entities are switched on and off, moved, detached and given
 * components. Ownership sits in the parent's child list, or in the world's roots, and parent_ is
 * only a back pointer, so moving an entity passes its unique_ptr from one list to another. The
 * effective active state is cached per entity and pushed down by refreshActive, which tells
 * nobody; setActive and setParent notify the world themselves once the tree has settled.
 */
#include "engine/scene/Entity.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace hd {

Entity::Entity(std::string n) : name(std::move(n)), transform_(*this) {}

Entity::~Entity() {
  // Children go first so every Ref into the subtree is cleared before this one.
  children_.clear();
  components_.clear();
}

void Entity::setActive(bool active) {
  if (activeSelf_ == active) return;
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  // A root has no parent to switch it off, so it counts as having an active one. Under an inactive
  // parent the effective state stays false whatever the flag, and the world is not told.
  refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
  if (world_ && was != activeInHierarchy_) world_->onActiveChanged(*this, was);
}

void Entity::refreshActive(bool parentActive) {
  activeInHierarchy_ = parentActive && activeSelf_;
  for (auto& c : children_) c->refreshActive(activeInHierarchy_);
}

// Walks one name per step: "a/b" looks for "a" here, then "b" below it. An empty path returns this
// entity, the first of several equal names wins, and children being destroyed are skipped.
Entity* Entity::findChild(std::string_view path) const {
  const Entity* at = this;
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Entity* next = nullptr;
    for (const auto& c : at->children_)
      if (c->name == part && !c->destroying_) {
        next = c.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Entity*>(at);
}

bool Entity::isDescendantOf(const Entity& other) const {
  for (const Entity* e = parent_; e; e = e->parent_)
    if (e == &other) return true;
  return false;
}

std::string Entity::path() const { return parent_ ? parent_->path() + "/" + name : name; }

std::unique_ptr<Entity> Entity::detachChild(Entity& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == &child; });
  if (it == children_.end()) return nullptr;
  auto owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

// The parent must be set before the transform is invalidated and the active state recomputed for
// the new place.
Entity& Entity::addChild(std::unique_ptr<Entity> child) {
  Entity& ref = *child;
  child->parent_ = this;
  child->transform_.invalidate();
  child->refreshActive(activeInHierarchy_);
  children_.push_back(std::move(child));
  return ref;
}

EntityList Entity::takeChildren() {
  if (world_) {
    Log::errorf("takeChildren on '{}', which is in a world: destroy its children instead", path());
    return {};
  }
  EntityList taken = std::move(children_);
  children_.clear();
  for (auto& child : taken) child->parent_ = nullptr;
  return taken;
}

void Entity::setParent(Entity* newParent, bool keepWorldPose) {
  if (newParent == parent_) return;
  if (newParent && (newParent == this || newParent->isDescendantOf(*this))) {
    Log::errorf("cannot move '{}' under its own descendant '{}'", path(), newParent->path());
    return;
  }
  if (!world_ && !parent_) {
    Log::errorf("setParent on a free entity '{}': give it to a world or use addChild", name);
    return;
  }
  // The pose is read while the old parent is still attached, since afterwards it would be worked
  // out from the new place.
  const Vec3 pos = transform_.position();
  const Quat rot = transform_.rotation();
  const bool was = activeInHierarchy_;
  if (world_) ++world_->parentsChanged_;
  std::unique_ptr<Entity> owned;
  if (parent_) {
    owned = parent_->detachChild(*this);
  } else {
    auto& roots = world_->roots_;
    // The result is used unchecked: a parentless entity that gets this far has a world and must be
    // among its roots.
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == this; });
    owned = std::move(*it);
    roots.erase(it);
  }
  if (newParent) {
    newParent->addChild(std::move(owned));
  } else {
    transform_.invalidate();
    refreshActive(true);
    world_->roots_.push_back(std::move(owned));
  }
  if (keepWorldPose) {
    transform_.setPosition(pos);
    transform_.setRotation(rot);
  }
  if (world_ && was != activeInHierarchy_) world_->onActiveChanged(*this, was);
}

Component& Entity::attach(std::unique_ptr<Component> component) {
  Component& ref = *component;
  // The owner and the list entry are in place before the world hears of the component. On a free
  // entity nobody is told.
  component->entity_ = this;
  components_.push_back(std::move(component));
  if (world_) world_->onComponentAttached(ref);
  return ref;
}

}  // namespace hd
