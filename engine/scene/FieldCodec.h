#pragma once
// How a field of a given C++ type is read from scene data and how references inside it
// are moved onto a copy. Add a specialisation to support a new field type.
#include <climits>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Ref.h"
#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/RemapTable.h"

namespace hd {

using Json = nlohmann::ordered_json;

class Entity;
class Assets;

// What the loader knows while it reads one field, so errors can say where they are.
struct LoadContext {
  std::string file;
  std::string objectPath;
  std::string fieldName;
  std::function<Entity*(std::string_view path)> findEntity;
  Assets* assets = nullptr;
  std::vector<std::string>* errors = nullptr;

  void fail(std::string_view what);
};

template <typename T, typename = void>
struct FieldCodec;

// Whether a field of type V can hold a reference that a copy has to move onto itself. A
// codec says it never does with `kNoReferences`; one that does not say is asked every time.
template <typename V>
constexpr bool mayHoldReferences() {
  if constexpr (requires { FieldCodec<V>::kNoReferences; })
    return !FieldCodec<V>::kNoReferences;
  else
    return true;
}

namespace detail {
// A JSON number that a float holds: finite and within its range. False for anything else.
bool asFloat(const Json& j, float& out);
void readFloat(const Json& j, float& out, LoadContext& ctx);
Entity* resolveEntity(const Json& j, LoadContext& ctx, std::string* componentName);
Component* pickComponent(Entity& e, std::string_view componentName, LoadContext& ctx,
                         const std::function<Component*(Entity&)>& byType);
Component* firstComponent(Entity& e, bool (*matches)(const Component*));
Asset* resolveAsset(const Json& j, LoadContext& ctx, std::string_view prefix,
                    const std::function<Asset*(std::string_view)>& lookup);
}  // namespace detail

template <>
struct FieldCodec<int> {
  static void read(const Json& j, int& out, LoadContext& ctx) {
    if (j.is_number_unsigned()) {
      if (j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX))
        out = static_cast<int>(j.get<std::uint64_t>());
      else
        ctx.fail("whole number out of range");
    } else if (j.is_number_integer()) {
      const auto v = j.get<std::int64_t>();
      if (v >= INT_MIN && v <= INT_MAX)
        out = static_cast<int>(v);
      else
        ctx.fail("whole number out of range");
    } else if (j.is_boolean()) {
      out = j.get<bool>() ? 1 : 0;
    } else {
      ctx.fail("expected a whole number");
    }
  }
  static constexpr bool kNoReferences = true;
  static void remap(int&, const RemapTable&) {}
};

template <>
struct FieldCodec<float> {
  static void read(const Json& j, float& out, LoadContext& ctx) { detail::readFloat(j, out, ctx); }
  static constexpr bool kNoReferences = true;
  static void remap(float&, const RemapTable&) {}
};

template <>
struct FieldCodec<double> {
  static void read(const Json& j, double& out, LoadContext& ctx) {
    if (j.is_number())
      out = j.get<double>();
    else
      ctx.fail("expected a number");
  }
  static constexpr bool kNoReferences = true;
  static void remap(double&, const RemapTable&) {}
};

template <>
struct FieldCodec<bool> {
  static void read(const Json& j, bool& out, LoadContext& ctx) {
    if (j.is_boolean())
      out = j.get<bool>();
    else if (j.is_number_integer())
      out = j.get<std::int64_t>() != 0;
    else
      ctx.fail("expected true or false");
  }
  static constexpr bool kNoReferences = true;
  static void remap(bool&, const RemapTable&) {}
};

template <>
struct FieldCodec<std::string> {
  static void read(const Json& j, std::string& out, LoadContext& ctx) {
    if (j.is_string())
      out = j.get<std::string>();
    else if (j.is_null())
      out.clear();
    else
      ctx.fail("expected a string");
  }
  static constexpr bool kNoReferences = true;
  static void remap(std::string&, const RemapTable&) {}
};

template <>
struct FieldCodec<Vec3> {
  static void read(const Json& j, Vec3& out, LoadContext& ctx);
  static constexpr bool kNoReferences = true;
  static void remap(Vec3&, const RemapTable&) {}
};

template <>
struct FieldCodec<Vec2> {
  static void read(const Json& j, Vec2& out, LoadContext& ctx) {
    Vec2 v;
    if (j.is_array() && j.size() == 2 && detail::asFloat(j[0], v.x) && detail::asFloat(j[1], v.y))
      out = v;
    else
      ctx.fail("expected [x, y]");
  }
  static constexpr bool kNoReferences = true;
  static void remap(Vec2&, const RemapTable&) {}
};

template <>
struct FieldCodec<Color> {
  // [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
  static void read(const Json& j, Color& out, LoadContext& ctx);
  static constexpr bool kNoReferences = true;
  static void remap(Color&, const RemapTable&) {}
};

template <>
struct FieldCodec<Quat> {
  // Euler degrees [x, y, z].
  static void read(const Json& j, Quat& out, LoadContext& ctx) {
    Vec3 e;
    FieldCodec<Vec3>::read(j, e, ctx);
    out = Quat::euler(e);
  }
  static constexpr bool kNoReferences = true;
  static void remap(Quat&, const RemapTable&) {}
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void read(const Json& j, E& out, LoadContext& ctx) {
    int v = static_cast<int>(out);
    FieldCodec<int>::read(j, v, ctx);
    out = static_cast<E>(v);
  }
  static constexpr bool kNoReferences = true;
  static void remap(E&, const RemapTable&) {}
};

// A reference to an entity: "@path/to/object".
template <>
struct FieldCodec<Ref<Entity>> {
  static void read(const Json& j, Ref<Entity>& out, LoadContext& ctx);
  static void remap(Ref<Entity>& ref, const RemapTable& table);
};

// A reference to a component: "@path#Type", or "@path" for the first of the field's type.
template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void read(const Json& j, Ref<T>& out, LoadContext& ctx) {
    std::string componentName;
    Entity* e = detail::resolveEntity(j, ctx, &componentName);
    if (!e) {
      out.reset();
      return;
    }
    Component* c = detail::pickComponent(*e, componentName, ctx, [](Entity& en) -> Component* {
      return detail::firstComponent(en, [](const Component* x) { return dynamic_cast<const T*>(x) != nullptr; });
    });
    T* typed = dynamic_cast<T*>(c);
    if (c && !typed) ctx.fail("the referenced component has the wrong type");
    out.reset(typed);
  }
  static void remap(Ref<T>& ref, const RemapTable& table) {
    if (T* t = ref.get())
      if (Object* copy = table.find(static_cast<const Object*>(t))) ref.reset(dynamic_cast<T*>(copy));
  }
};

// A reference to an asset: "clip:name", "material:name", "sprite:name", "template:name".
template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>> {
  static void read(const Json& j, Ref<T>& out, LoadContext& ctx);
  static constexpr bool kNoReferences = true;
  static void remap(Ref<T>&, const RemapTable&) {}
};

template <typename V, typename A>
struct FieldCodec<std::vector<V, A>> {
  static constexpr bool kNoReferences = !mayHoldReferences<V>();
  static void read(const Json& j, std::vector<V, A>& out, LoadContext& ctx) {
    out.clear();
    if (j.is_null()) return;
    if (!j.is_array()) {
      ctx.fail("expected a list");
      return;
    }
    out.reserve(j.size());
    for (const auto& item : j) {
      V v{};
      FieldCodec<V>::read(item, v, ctx);
      out.push_back(std::move(v));
    }
  }
  static void remap(std::vector<V, A>& list, const RemapTable& table) {
    for (auto& v : list) FieldCodec<V>::remap(v, table);
  }
};

}  // namespace hd

#include "engine/assets/Assets.h"

namespace hd {
template <typename T>
void FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Asset, T>>>::read(const Json& j, Ref<T>& out,
                                                                             LoadContext& ctx) {
  Asset* a = detail::resolveAsset(j, ctx, T::kPrefix, [&ctx](std::string_view name) -> Asset* {
    return ctx.assets ? ctx.assets->template get<T>(name) : nullptr;
  });
  out.reset(static_cast<T*>(a));
}
}  // namespace hd
