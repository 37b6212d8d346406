#pragma once
// The one registered object of a type in a world: the home of the class-wide handles
// (`MainMenuScript::instance(world)` and the like). It is a weak handle, so an object
// destroyed with an earlier scene load reads as none; each class keeps its own rule for
// when to register (the first for the whole run, the live one of each load, the last
// made).
//
// `Registered<Interface>` does the same for an interface that lives in game/core and is
// implemented by a component of another folder: the caller reaches the implementation
// without including it, and the call happens exactly where it always did.
#include <type_traits>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"

namespace hd {

template <typename T>
struct InstanceSlot {
  Ref<T> ref;
};

template <typename T>
Ref<T>& instanceIn(World& world) {
  return world.service<InstanceSlot<T>>().ref;
}

template <typename I>
class Registered {
 public:
  static Registered& in(World& world) { return world.service<Registered<I>>(); }
  template <typename C>
  void set(C& implementation) {
    static_assert(std::is_base_of_v<Component, C> && std::is_base_of_v<I, C>);
    owner_ = &implementation;
    impl_ = &implementation;
  }
  [[nodiscard]] I* get() const { return owner_ ? impl_ : nullptr; }

 private:
  Ref<Component> owner_;
  I* impl_ = nullptr;
};

}  // namespace hd
