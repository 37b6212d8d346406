/*
 * Turns JSON values into field values and references, and moves entity references onto copies.
 * Problems are reported through LoadContext::fail, which records a message and returns, so loading
 * goes on and one pass can collect several errors. The number and colour readers leave the field
 * as it was when the input is bad, while a reference that cannot be resolved becomes null. The
 * detail functions hold the untemplated part of the work that the codec templates in the header
 * share.
 */
#include "engine/scene/FieldCodec.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/scene/Entity.h"
#include "engine/scene/Registry.h"

namespace hd {

// Builds a line such as "level.json: Root/Door: field 'speed': expected a number", leaving out the
// object or field when it is not set. Without an error list the message is dropped.
void LoadContext::fail(std::string_view what) {
  std::string line = file + ": ";
  if (!objectPath.empty()) line += objectPath + ": ";
  if (!fieldName.empty()) line += "field '" + fieldName + "': ";
  line += what;
  if (errors) errors->push_back(std::move(line));
}

namespace detail {

bool asFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  // Past the float range the conversion itself would be undefined.
  if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(v);
  return true;
}

void readFloat(const Json& j, float& out, LoadContext& ctx) {
  if (!j.is_number())
    ctx.fail("expected a number");
  else if (!detail::asFloat(j, out))
    ctx.fail("number out of range");
}

// "@Root/Door#Light" gives the path "Root/Door" and the component name "Light". JSON null is a
// valid empty reference and returns null without an error; other failures return null after
// reporting one.
Entity* resolveEntity(const Json& j, LoadContext& ctx, std::string* componentName) {
  if (j.is_null()) return nullptr;
  if (!j.is_string() || j.get_ref<const std::string&>().rfind('@', 0) != 0) {
    ctx.fail("expected a reference \"@path\"");
    return nullptr;
  }
  std::string path = j.get<std::string>().substr(1);
  if (auto hash = path.find('#'); hash != std::string::npos) {
    if (componentName) *componentName = path.substr(hash + 1);
    path.resize(hash);
  }
  // With no findEntity set, every path counts as unresolved.
  Entity* e = ctx.findEntity ? ctx.findEntity(path) : nullptr;
  if (!e) ctx.fail("reference to '" + path + "' does not resolve");
  return e;
}

Component* pickComponent(Entity& e, std::string_view componentName, LoadContext& ctx,
                         const std::function<Component*(Entity&)>& byType) {
  // Without a name the caller's own test chooses, and that may accept derived types. With a name,
  // the component's typeInfo must be that very registry entry.
  if (componentName.empty()) {
    Component* c = byType(e);
    if (!c) ctx.fail("'" + e.path() + "' has no component of the field's type");
    return c;
  }
  const TypeInfo* type = Registry::global().find(componentName);
  if (!type) {
    ctx.fail("unknown component type '" + std::string(componentName) + "'");
    return nullptr;
  }
  for (const auto& c : e.components())
    if (c->typeInfo() == type) return c.get();
  ctx.fail("'" + e.path() + "' has no " + std::string(componentName));
  return nullptr;
}

Component* firstComponent(Entity& e, bool (*matches)(const Component*)) {
  for (const auto& c : e.components())
    if (matches(c.get())) return c.get();
  return nullptr;
}

Asset* resolveAsset(const Json& j, LoadContext& ctx, std::string_view prefix,
                    const std::function<Asset*(std::string_view)>& lookup) {
  if (j.is_null()) return nullptr;
  // The colon is part of the match: with prefix "clip", "clip:jump" looks up "jump", while
  // "clips:jump" is refused.
  const std::string want = std::string(prefix) + ":";
  if (!j.is_string() || j.get_ref<const std::string&>().rfind(want, 0) != 0) {
    ctx.fail("expected \"" + want + "name\"");
    return nullptr;
  }
  const std::string name = j.get<std::string>().substr(want.size());
  Asset* a = lookup(name);
  if (!a) ctx.fail(std::string(prefix) + " '" + name + "': " + (ctx.assets ? ctx.assets->lastError() : "no assets"));
  return a;
}

}  // namespace detail

void FieldCodec<Vec3>::read(const Json& j, Vec3& out, LoadContext& ctx) {
  // Parts are gathered in a local, so a bad one leaves the field untouched. In the object form a
  // missing axis takes Vec3's default, not the field's earlier value: {"y": 2} replaces all three.
  Vec3 v;
  if (j.is_array() && j.size() == 3) {
    if (detail::asFloat(j[0], v.x) && detail::asFloat(j[1], v.y) && detail::asFloat(j[2], v.z))
      out = v;
    else
      ctx.fail("expected [x, y, z] of numbers");
  } else if (j.is_object()) {
    for (const auto& [name, part] : {std::pair{"x", &v.x}, std::pair{"y", &v.y}, std::pair{"z", &v.z}}) {
      const auto it = j.find(name);
      if (it != j.end() && !detail::asFloat(*it, *part)) {
        ctx.fail(std::string("'") + name + "' is not a number");
        return;
      }
    }
    out = v;
  } else {
    ctx.fail("expected [x, y, z]");
  }
}

void FieldCodec<Color>::read(const Json& j, Color& out, LoadContext& ctx) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so a three-part list gives an opaque colour.
    float parts[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < j.size(); ++i)
      if (!detail::asFloat(j[i], parts[i])) {
        ctx.fail("a colour's parts must be numbers");
        return;
      }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return;
  }
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      char* end = nullptr;
      // strtoul stops at the first character that is not a hex digit, so the end check below sends
      // text like "#12345g" to the error. Eight digits fit the 32 bits that unsigned long has at
      // least.
      const unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
      if (end && *end == '\0') {
        const bool alpha = s.size() == 9;
        // With alpha the lowest byte is cut off first: "#ff800080" leaves 0xff8000, so red is
        // 255/255, green 128/255 and blue 0, and the alpha is 0x80/255, about 0.5.
        const unsigned long rgb = alpha ? v >> 8 : v;
        out = {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f,
               alpha ? (v & 0xff) / 255.0f : 1.0f};
        return;
      }
    }
  }
  ctx.fail("expected [r, g, b, a] or \"#rrggbb\"");
}

void FieldCodec<Ref<Entity>>::read(const Json& j, Ref<Entity>& out, LoadContext& ctx) {
  out.reset(detail::resolveEntity(j, ctx, nullptr));
}

void FieldCodec<Ref<Entity>>::remap(Ref<Entity>& ref, const RemapTable& table) {
  // An entity that is not in the table was not copied, so the reference keeps pointing at the
  // original.
  if (Entity* e = ref.get())
    if (Object* copy = table.find(e)) ref.reset(static_cast<Entity*>(copy));
}

}  // namespace hd
