/*
 * Stores what is known of each component type and finds it by name or by C++ type. The name map
 * owns the TypeInfo entries and the type map only points into them, so slot fills both together.
 */
#include "engine/scene/Registry.h"

namespace hd {

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
  for (const auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const std::function<void(Component&)>* TypeInfo::operation(std::string_view opName) const {
  auto it = operations.find(opName);
  return it == operations.end() ? nullptr : &it->second;
}

// Fields that were not registered keep what create gave them. Copied references still point where
// the source's did until a remap runs.
std::unique_ptr<Component> TypeInfo::clone(const Component& from) const {
  auto copy = create();
  for (const auto& f : fields) f.copy(from, *copy);
  return copy;
}

Registry& Registry::global() {
  static Registry registry;
  return registry;
}

// An existing entry is reused and emptied, so pointers to it stay valid. The reference list must
// be cleared with the fields because it holds indices into them.
TypeInfo& Registry::slot(const std::string& name, std::type_index type) {
  auto& entry = byName_[name];
  if (!entry) entry = std::make_unique<TypeInfo>();
  entry->name = name;
  entry->type = type;
  entry->fields.clear();
  entry->referenceFields.clear();
  entry->lacksHook[0] = entry->lacksHook[1] = false;
  entry->operations.clear();
  byType_[type] = entry.get();
  return *entry;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (const auto& [name, _] : byName_) out.push_back(name);
  return out;
}

}  // namespace hd
