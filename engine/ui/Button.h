#pragma once
// A pressable control. Scene data binds clicks to operations of components by name
// ({ "target": "@Canvas/Menu#MainMenuScript", "op": "btnPlay" }); code may add listeners.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"

namespace hd {

struct ClickBinding {
  Ref<Component> target;
  std::string op;
};

template <>
struct FieldCodec<ClickBinding> {
  static void read(const Json& j, ClickBinding& out, LoadContext& ctx);
  static void remap(ClickBinding& b, const RemapTable& table) { FieldCodec<Ref<Component>>::remap(b.target, table); }
};

class Button : public Component {
 public:
  bool interactable = true;
  std::vector<ClickBinding> onClick;

  // Runs the bound operations in order, then the listeners; an inactive, disabled or
  // non-interactable button ignores the click.
  void click();
  void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  void removeAllListeners() { listeners_.clear(); }

 private:
  std::vector<std::function<void()>> listeners_;
};

}  // namespace hd
