#include "engine/scene/Clone.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

namespace hd {

// The copy's active-in-hierarchy flags are left for cloneTree to work out once, over
// the whole copy, rather than again for every subtree as it is hung under its parent.
struct CloneAccess {
  static std::unique_ptr<Entity> copyEntity(const Entity& source, RemapTable& table);
  static void settle(Entity& root) { root.refreshActive(true); }
};

std::unique_ptr<Entity> CloneAccess::copyEntity(const Entity& source, RemapTable& table) {
  auto copy = std::make_unique<Entity>(source.name);
  Entity& e = *copy;
  e.tag = source.tag;
  e.transform_.localPosition_ = source.transform_.localPosition_;
  e.transform_.localRotation_ = source.transform_.localRotation_;
  e.transform_.localScale_ = source.transform_.localScale_;
  e.activeSelf_ = source.activeSelf_;
  e.static_ = source.static_;
  table.add(&source, &e);
  e.components_.reserve(source.components_.size());
  for (const auto& c : source.components_) {
    if (c->isBeingDestroyed()) continue;
    const TypeInfo* type = c->typeInfo();
    if (!type) {
      Log::errorf("cannot copy an unregistered component on '{}'", source.path());
      continue;
    }
    auto cc = type->clone(*c);
    cc->enabled_ = c->enabled_;
    cc->type_ = type;
    cc->entity_ = &e;
    table.add(c.get(), cc.get());
    e.components_.push_back(std::move(cc));
  }
  e.children_.reserve(source.children_.size());
  for (const auto& child : source.children_) {
    if (child->isBeingDestroyed()) continue;
    auto cc = copyEntity(*child, table);
    cc->parent_ = &e;
    e.children_.push_back(std::move(cc));
  }
  return copy;
}

namespace {
std::size_t objectsIn(const Entity& e) {
  std::size_t n = 1 + e.components().size();
  for (const auto& child : e.children()) n += objectsIn(*child);
  return n;
}
}  // namespace

std::unique_ptr<Entity> cloneTree(const Entity& source, RemapTable& table) {
  // One walk to size the table spares growing it step by step through a whole level.
  table.reserve(table.size() + objectsIn(source));
  auto copy = CloneAccess::copyEntity(source, table);
  CloneAccess::settle(*copy);
  return copy;
}

void remapTree(Entity& copy, const RemapTable& table) {
  for (const auto& c : copy.components())
    if (const TypeInfo* type = c->typeInfo())
      for (std::size_t f : type->referenceFields) type->fields[f].remap(*c, table);
  for (const auto& child : copy.children()) remapTree(*child, table);
}

}  // namespace hd
