/*
 * Turns scene data into click bindings and runs them when a button is pressed. Reading reports an
 * operation that the target's type does not list; a click looks the name up again through the same
 * type info before calling it.
 */
#include "engine/ui/Button.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"
#include "engine/scene/Registry.h"

namespace hd {

void FieldCodec<ClickBinding>::read(const Json& j, ClickBinding& out, LoadContext& ctx) {
  if (j.is_null()) return;  // an empty hook, as lists of per-waypoint events hold
  if (!j.is_object() || !j.contains("target") || !j.contains("op") || !j["op"].is_string()) {
    ctx.fail("a click binding is { \"target\": \"@path#Type\", \"op\": \"name\" }");
    return;
  }
  FieldCodec<Ref<Component>>::read(j["target"], out.target, ctx);
  out.op = j["op"].get<std::string>();
  // An unresolved target leaves op unchecked here; click() skips such a binding.
  if (!out.target) return;
  const TypeInfo* type = out.target->typeInfo();
  if (!type || !type->operation(out.op))
    ctx.fail("'" + out.op + "' is not an operation of " + (type ? type->name : std::string("the target")));
}

void Button::click() {
  if (!interactable || !isActiveAndEnabled()) return;
  // Tested after the loop, because an operation may destroy this button and listeners_ with it.
  const Ref<Component> self(this);
  // Copy first: a bound operation may reload the scene or change the bindings.
  const auto bindings = onClick;
  for (const auto& b : bindings) {
    if (!b.target) continue;
    const TypeInfo* type = b.target->typeInfo();
    const auto* fn = type ? type->operation(b.op) : nullptr;
    if (fn)
      (*fn)(*b.target);
    else
      Log::errorf("button '{}': '{}' is not an operation of its target", entity().path(), b.op);
  }
  if (!self) return;
  // Copied so that a listener may add or clear listeners during the loop.
  const auto listeners = listeners_;
  for (const auto& l : listeners) l();
}

}  // namespace hd
