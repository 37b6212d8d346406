/*
 * Carries entities and components through their life in a world. A tree comes in through adopt or
 * spawn, which link it, list all its components and only then run creation hooks. destroy marks
 * and queues; flushDestroys later runs the closing hooks and frees the objects. Hooks can add or
 * remove things while a walk is under way, so the walks use indices, copied lists and Ref guards,
 * and a component taken off a list leaves a null that compactComponents closes up.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Clone.h"
#include "engine/scene/Registry.h"

namespace hd {

World::World(WorldConfig config)
    : contentDir_(config.contentDir),
      assets_(config.contentDir),
      store_(config.store ? std::move(config.store) : makeMemoryStore()),
      fixedDelta_(config.fixedDelta) {
  // The callback looks at systems_ when it is called, so systems added after construction are told
  // too.
  assets_.beforeRecentRead([this] {
    for (auto& s : systems_) s.system->beforeNewLevel();
  });
}

// Destroy hooks run first, while systems and services still exist for them to use. Routine slots
// hold raw handles, so those left over are destroyed by hand before the entities go. Services go
// last, from the back of the list.
World::~World() {
  for (auto& r : roots_) runDestroyHooks(*r);
  for (auto& slot : routines_)
    if (slot.handle) slot.handle.destroy();
  routines_.clear();
  roots_.clear();
  systems_.clear();
  while (!services_.empty()) services_.pop_back();
}

Entity& World::createEntity(std::string name, Entity* parent) {
  return adopt(std::make_unique<Entity>(std::move(name)), parent);
}

// The tree is linked and its active state settled before enterWorld and the hooks, because
// runEnterHooks skips whatever is not active in the hierarchy.
Entity& World::adopt(std::unique_ptr<Entity> root, Entity* parent) {
  Entity& e = *root;
  if (parent) {
    parent->addChild(std::move(root));
  } else {
    root->refreshActive(true);
    roots_.push_back(std::move(root));
  }
  enterWorld(e);
  runEnterHooks(e);
  return e;
}

// The prototype's local pose is used as a world pose. A template at (0, 0, 5) spawned under a
// parent at (10, 0, 0) stands at world (0, 0, 5), not at (10, 0, 5).
Entity* World::spawn(const Template& source, Entity* parent) {
  if (!source.root) return nullptr;
  const Transform& t = source.root->transform();
  return spawn(*source.root, parent, t.localPosition(), t.localRotation());
}

Entity* World::spawn(const Template& source, Entity* parent, Vec3 position, Quat rotation) {
  if (!source.root) return nullptr;
  return spawn(*source.root, parent, position, rotation);
}

Entity* World::spawn(const Entity& source, Entity* parent, Vec3 position, Quat rotation) {
  RemapTable table;
  auto copy = cloneTree(source, table);
  remapTree(*copy, table);
  // The copy is placed in world space, as a person placing an object would expect.
  Entity* raw = copy.get();
  if (parent) {
    parent->addChild(std::move(copy));
  } else {
    copy->refreshActive(true);
    roots_.push_back(std::move(copy));
  }
  // Set after linking, since a world position is converted through the parent, and before the
  // hooks, so onCreate already sees the final pose.
  raw->transform().setPosition(position);
  raw->transform().setRotation(rotation);
  enterWorld(*raw);
  runEnterHooks(*raw);
  return raw;
}

// Lists the whole tree before any hook runs. slot_ remembers the index in components_, so
// unregister finds the entry without a search.
void World::enterWorld(Entity& e) {
  e.world_ = this;
  for (auto& c : e.components_) {
    c->slot_ = components_.size();
    components_.push_back(c.get());
    ++liveComponents_;
    listHooks(*c);
  }
  for (auto& ch : e.children_) enterWorld(*ch);
}

// Creation hooks entity by entity, parents first, in the order of the data.
void World::runEnterHooks(Entity& e) {
  // An inactive entity gets no hooks here; its components are created when onActiveChanged first
  // activates them.
  if (!e.activeInHierarchy_ || e.destroying_) return;
  const Ref<Entity> guard(&e);
  // The size is read again each round because a hook may attach components, and the guard is
  // tested before `e` is touched because a hook may have freed it. Activating a component twice
  // does no harm: its flags make the second call do nothing.
  for (std::size_t i = 0; i < e.components_.size(); ++i) {
    if (!guard || !e.activeInHierarchy_) return;
    activate(*e.components_[i]);
  }
  for (std::size_t i = 0; guard && i < e.children_.size(); ++i) runEnterHooks(*e.children_[i]);
}

// Brings a component as far as its state allows. onCreate runs once, even for a disabled
// component; onEnable also needs it enabled on an active entity. Each flag is set before its hook,
// so a hook that leads back here does not run again.
void World::activate(Component& c) {
  if (c.destroying_) return;
  const Ref<Component> guard(&c);
  if (!c.created_) {
    c.created_ = true;
    c.onCreate();
    if (!guard || c.destroying_) return;
  }
  if (c.enabled_ && !c.enabledNotified_ && c.entity_->activeInHierarchy_) {
    c.enabledNotified_ = true;
    c.onEnable();
    if (!guard) return;
    // Switching a component off and on again before its start leaves a single entry in the queue,
    // and one already started is not queued again.
    if (!c.started_ && !c.startQueued_ && !c.destroying_) {
      c.startQueued_ = true;
      pendingStarts_.emplace_back(&c);
    }
  }
}

// Answers only an onEnable that was delivered, so the two stay paired however often this is
// called.
void World::deactivate(Component& c) {
  if (c.enabledNotified_) {
    c.enabledNotified_ = false;
    c.onDisable();
  }
}

// Index 0 is the update hook, index 1 the after-update hook. A component is listed for both unless
// its type or its own flags say that it lacks one, which keeps it out of that list.
void World::listHooks(Component& c) {
  if (const TypeInfo* type = c.typeInfo()) {
    c.lacksUpdate_ = c.lacksUpdate_ || type->lacksHook[0];
    c.lacksAfterUpdate_ = c.lacksAfterUpdate_ || type->lacksHook[1];
  }
  const bool lacks[2] = {c.lacksUpdate_, c.lacksAfterUpdate_};
  for (int k = 0; k < 2; ++k) {
    if (lacks[k]) continue;
    c.hookSlots_[k] = hooked_[k].size();
    hooked_[k].push_back(&c);
  }
}

void World::onComponentAttached(Component& c) {
  c.slot_ = components_.size();
  components_.push_back(&c);
  ++liveComponents_;
  listHooks(c);
  if (c.entity_->activeInHierarchy_) activate(c);
}

// On an inactive entity nothing happens yet: activate looks at enabled_ itself once the entity
// becomes active.
void World::onEnabledChanged(Component& c) {
  if (!c.entity_->activeInHierarchy_) return;
  if (c.enabled_)
    activate(c);
  else
    deactivate(c);
}

namespace {
// Takes weak references to the whole subtree up front, so hooks may change the tree while the
// result is walked.
void collect(Entity& e, std::vector<Ref<Component>>& out) {
  for (auto& c : e.components()) out.emplace_back(c.get());
  for (auto& ch : e.children()) collect(*ch, out);
}
}  // namespace

void World::onActiveChanged(Entity& e, bool wasActive) {
  std::vector<Ref<Component>> affected;
  collect(e, affected);
  if (e.activeInHierarchy_ && !wasActive) {
    // Only subtrees that actually became active run hooks: a child switched off
    // itself stays off.
    for (auto& r : affected)
      if (r && r->entity_->activeInHierarchy_) activate(*r);
  } else if (!e.activeInHierarchy_ && wasActive) {
    for (auto& r : affected)
      if (r) {
        // Deactivating the entity also stops its routines, while named calls stay queued;
        // disabling a single component stops neither. The reference is tested again because
        // onDisable may have removed the component.
        deactivate(*r);
        if (r) stopRoutines(*r);
      }
  }
}

// Ignores an entity of another world. A delayed request holds a weak reference and marks nothing
// yet; a delay of zero or less marks the subtree now and leaves the freeing to flushDestroys.
void World::destroy(Entity& entity, float delaySeconds) {
  if (entity.world_ != this) return;
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({Ref<Object>(&entity), delaySeconds, time_.frame()});
    return;
  }
  // Already marked, perhaps along with a parent, so it must not be queued a second time.
  if (entity.destroying_) return;
  markDestroying(entity);
  destroyEntities_.emplace_back(&entity);
}

void World::destroy(Component& component, float delaySeconds) {
  if (delaySeconds > 0) {
    delayedDestroys_.push_back({Ref<Object>(&component), delaySeconds, time_.frame()});
    return;
  }
  if (component.destroying_) return;
  component.destroying_ = true;
  destroyComponents_.emplace_back(&component);
}

void World::markDestroying(Entity& e) {
  e.destroying_ = true;
  for (auto& c : e.components_) c->destroying_ = true;
  for (auto& ch : e.children_) markDestroying(*ch);
}

// A child is owned by its parent and would go with it, so it is made a root first.
void World::keepAcrossLoads(Entity& entity) {
  if (entity.parent_) entity.setParent(nullptr, true);
  entity.keptAcrossLoads_ = true;
}

// The end of a component's life: its timed work stops, then onDisable and onDestroy.
void World::retire(Component& c) {
  // A component that was never created gets no onDestroy. created_ is cleared before the hook, so
  // retiring it again cannot repeat it, and the guard covers an onDisable that frees the
  // component.
  const Ref<Component> guard(&c);
  stopRoutines(c);
  cancelCalls(c, {});
  deactivate(c);
  if (guard && c.created_) {
    c.created_ = false;
    c.onDestroy();
  }
}

void World::runDestroyHooks(Entity& e) {
  const Ref<Entity> guard(&e);
  for (std::size_t i = 0; i < e.components_.size() && guard; ++i) {
    Component& c = *e.components_[i];
    c.destroying_ = true;
    retire(c);
  }
  for (std::size_t i = 0; guard && i < e.children_.size(); ++i) runDestroyHooks(*e.children_[i]);
}

// Leaves null in the lists instead of erasing, so the other components' slots stay right and a
// walk by index is not shifted. The slot is checked first, which makes a second call, or one for a
// component never listed, harmless.
void World::unregister(Component& c) {
  if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
    components_[c.slot_] = nullptr;
    --liveComponents_;
  }
  c.slot_ = static_cast<std::size_t>(-1);
  for (int k = 0; k < 2; ++k) {
    std::size_t& slot = c.hookSlots_[k];
    if (slot < hooked_[k].size() && hooked_[k][slot] == &c) {
      hooked_[k][slot] = nullptr;
      ++hookHoles_[k];
    }
    slot = static_cast<std::size_t>(-1);
  }
}

void World::unregisterTree(Entity& e) {
  for (auto& c : e.components_) unregister(*c);
  for (auto& ch : e.children_) unregisterTree(*ch);
}

// Hooks run while the tree is still linked and listed. Then it is unlisted, so no list keeps a
// pointer to freed memory, and it is freed when `owned` goes out of scope.
void World::destroyNow(Entity& e) {
  const Ref<Entity> guard(&e);
  runDestroyHooks(e);
  if (!guard) return;
  unregisterTree(e);
  if (e.parent_) {
    auto owned = e.parent_->detachChild(e);
  } else {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &e; });
    if (it != roots_.end()) {
      // Taken out before the erase, so the entity's destructors run when roots_ is already in
      // order.
      auto owned = std::move(*it);
      roots_.erase(it);
    }
  }
}

void World::destroyNow(Component& c) {
  const Ref<Component> guard(&c);
  retire(c);
  if (!guard) return;
  unregister(c);
  auto& list = c.entity_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    auto owned = std::move(*it);
    list.erase(it);
  }
}

void World::flushDestroys() {
  // Hooks may ask for more removals; keep going until nothing is left.
  while (!destroyEntities_.empty() || !destroyComponents_.empty()) {
    // The batch moves to a local list because hooks may queue more while it is walked; those wait
    // for the next round. Components go before entities, and a reference whose object has already
    // been freed is skipped.
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& r : components)
      if (r) destroyNow(*r);
    auto entities = std::move(destroyEntities_);
    destroyEntities_.clear();
    for (auto& r : entities)
      if (r) destroyNow(*r);
  }
}

// Closes the gaps in place and keeps the order: A, null, B becomes A, B, and B's slot goes from 2
// to 1. Entries shift, so this must not run during a walk over these lists by index.
void World::compactComponents() {
  for (int k = 0; k < 2; ++k) {
    if (hookHoles_[k] == 0) continue;
    auto& list = hooked_[k];
    std::size_t out = 0;
    for (Component* c : list) {
      if (!c) continue;
      c->hookSlots_[k] = out;
      list[out++] = c;
    }
    list.resize(out);
    hookHoles_[k] = 0;
  }
  if (liveComponents_ == components_.size()) return;
  std::size_t out = 0;
  for (Component* c : components_) {
    if (!c) continue;
    c->slot_ = out;
    components_[out++] = c;
  }
  components_.resize(out);
}

// Roots marked for destruction are passed over, so a new root of the same name is found even
// before the old one is freed.
Entity* World::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  for (const auto& r : roots_) {
    if (r->name != rootName || r->destroying_) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Entity* e = r->findChild(path.substr(slash + 1))) return e;
  }
  return nullptr;
}

// release() hands the coroutine frame to the slot, so the world must destroy it. timedWork_ has to
// be set here, or stopRoutines would return without looking.
void World::addRoutine(Component& owner, Routine routine) {
  owner.timedWork_ = true;
  routines_.push_back({Ref<Component>(&owner), routine.release(), time_.frame()});
}

void World::stopRoutines(const Component& owner) {
  if (!owner.timedWork_) return;  // spares a look through every routine for each of a level's parts
  for (auto& slot : routines_)
    if (slot.handle && slot.owner.get() == &owner) {
      slot.handle.destroy();
      // The emptied slot stays in the list, so the list keeps its size during the loop and the
      // handle is not destroyed twice.
      slot.handle = {};
    }
}

void World::addCall(Component& owner, std::string operation, float delaySeconds) {
  owner.timedWork_ = true;
  calls_.push_back({Ref<Component>(&owner), std::move(operation), delaySeconds, time_.frame()});
}

// An empty operation cancels all of the owner's calls. A cancelled call loses its owner but stays
// in the list.
void World::cancelCalls(const Component& owner, std::string_view operation) {
  if (!owner.timedWork_) return;
  for (auto& call : calls_)
    if (call.owner.get() == &owner && (operation.empty() || call.operation == operation)) call.owner.reset();
}

void World::addSystem(FramePhase phase, std::unique_ptr<FrameSystem> system, int order) {
  systems_.push_back({phase, order, std::move(system)});
}

void World::appPause(bool paused) {
  // The count is fixed at the start, so components attached by a hook are not told of this change.
  // Disabled components are told as well, provided they have been created.
  for (std::size_t i = 0, n = components_.size(); i < n; ++i)
    if (Component* c = components_[i]; c && c->created_ && !c->destroying_) c->onAppPause(paused);
}

}  // namespace hd
