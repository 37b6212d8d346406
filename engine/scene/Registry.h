#pragma once
// The operation table: every component type registers, once, its name, its fields
// (the names scene data uses) and its argument-less operations. The scene loader,
// button bindings, callLater and copies all go through it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

namespace hd {

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, LoadContext&)> read;
  std::function<void(const Component&, Component&)> copy;
  std::function<void(Component&, const RemapTable&)> remap;
  bool mayHoldReferences = true;  // false: remap never changes anything
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  // The fields that may hold references into a copied tree; a copy remaps only these.
  std::vector<std::size_t> referenceFields;
  std::map<std::string, std::function<void(Component&)>, std::less<>> operations;
  // Learnt from the first component of the type that ran the base hook: the type has no
  // onUpdate ([0]) or onAfterUpdate ([1]) of its own, so no component of it is listed.
  mutable bool lacksHook[2] = {false, false};

  [[nodiscard]] const FieldInfo* field(std::string_view fieldName) const;
  [[nodiscard]] const std::function<void(Component&)>* operation(std::string_view opName) const;
  // Makes a new component of this type with every registered field copied from `from`.
  [[nodiscard]] std::unique_ptr<Component> clone(const Component& from) const;
};

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <typename V>
  TypeBuilder& field(std::string name, V T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member, n = f.name](Component& c, const Json& j, LoadContext& ctx) {
      ctx.fieldName = n;
      FieldCodec<V>::read(j, static_cast<T&>(c).*member, ctx);
    };
    f.copy = [member](const Component& from, Component& to) {
      static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
    };
    f.remap = [member](Component& c, const RemapTable& table) {
      FieldCodec<V>::remap(static_cast<T&>(c).*member, table);
    };
    f.mayHoldReferences = mayHoldReferences<V>();
    if (f.mayHoldReferences) info_.referenceFields.push_back(info_.fields.size());
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& op(std::string name, void (T::*fn)()) {
    info_.operations[std::move(name)] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }

 private:
  TypeInfo& info_;
};

class Registry {
 public:
  static Registry& global();

  // Registers T under `name`; registering the same type again returns the existing
  // entry with its fields cleared, so a registration function may run more than once.
  template <typename T>
  TypeBuilder<T> add(std::string name) {
    TypeInfo& info = slot(name, typeid(T));
    info.create = [] { return std::make_unique<T>(); };
    return TypeBuilder<T>(info);
  }

  [[nodiscard]] const TypeInfo* find(std::string_view name) const;
  [[nodiscard]] const TypeInfo* find(std::type_index type) const;
  [[nodiscard]] std::vector<std::string> names() const;

 private:
  TypeInfo& slot(const std::string& name, std::type_index type);
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

}  // namespace hd
