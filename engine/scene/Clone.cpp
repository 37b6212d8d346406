#include "engine/scene/Clone.h"

#include "engine/core/Log.h"
#include "engine/scene/Registry.h"

namespace hd {

std::unique_ptr<Entity> cloneTree(const Entity& source, RemapTable& table) {
  auto copy = std::make_unique<Entity>(source.name);
  copy->tag = source.tag;
  copy->transform().setLocalPosition(source.transform().localPosition());
  copy->transform().setLocalRotation(source.transform().localRotation());
  copy->transform().setLocalScale(source.transform().localScale());
  copy->setActive(source.activeSelf());
  table[&source] = copy.get();
  for (const auto& c : source.components()) {
    if (c->isBeingDestroyed()) continue;
    const TypeInfo* type = c->typeInfo();
    if (!type) {
      Log::errorf("cannot copy an unregistered component on '{}'", source.path());
      continue;
    }
    auto cc = type->clone(*c);
    cc->setEnabled(c->enabled());
    table[c.get()] = cc.get();
    copy->attach(std::move(cc));
  }
  for (const auto& child : source.children()) {
    if (child->isBeingDestroyed()) continue;
    copy->addChild(cloneTree(*child, table));
  }
  return copy;
}

void remapTree(Entity& copy, const RemapTable& table) {
  for (const auto& c : copy.components())
    if (const TypeInfo* type = c->typeInfo())
      for (const auto& f : type->fields) f.remap(*c, table);
  for (const auto& child : copy.children()) remapTree(*child, table);
}

}  // namespace hd
