#pragma once
// A callback that game code hands to an SDK. It remembers the component that owns it,
// so the SDK never calls into a component that is gone or on its way out at the end of
// the frame, and, when it is a member function, which one, so that unsubscribing can
// drop exactly the handlers of one component and method.
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace hd::sdk {

namespace detail {
// The identity of a member function: its type and its bytes. Two pointers to the same
// member function of the same type compare equal; nothing else does.
struct MethodKey {
  const std::type_info* type = nullptr;
  std::array<unsigned char, 32> bytes{};

  template <typename M>
  static MethodKey of(M method) {
    static_assert(std::is_member_function_pointer_v<M>);
    static_assert(sizeof(M) <= sizeof(bytes));
    MethodKey key;
    key.type = &typeid(M);
    std::memcpy(key.bytes.data(), &method, sizeof(M));
    return key;
  }
  bool operator==(const MethodKey& o) const {
    if (!type || !o.type) return type == o.type;
    return *type == *o.type && bytes == o.bytes;
  }
};
}  // namespace detail

template <typename... Args>
class Handler {
 public:
  Handler() = default;

  // A callback without an owner, for code that outlives every scene (tests, tools).
  template <typename F>
  requires(!std::is_same_v<std::remove_cvref_t<F>, Handler> && std::is_invocable_v<F&, const Args&...>) Handler(F fn)
      : call_([f = std::move(fn)](Component*, const Args&... a) mutable { f(a...); }) {}

  // A member function of a component: `Handler<bool>(*this, &Menu::onShown)`.
  template <typename C, typename... P>
  requires std::is_base_of_v<Component, C> Handler(std::type_identity_t<C>& owner, void (C::*method)(P...))
      : owner_(&owner),
        owned_(true),
        key_(detail::MethodKey::of(method)),
        call_([method](Component* c, const Args&... a) { (static_cast<C*>(c)->*method)(a...); }) {}

  // Any callable that only makes sense while `owner` lives.
  template <typename F>
  requires std::is_invocable_v<F&, const Args&...> Handler(Component& owner, F fn)
      : owner_(&owner), owned_(true), call_([f = std::move(fn)](Component*, const Args&... a) mutable { f(a...); }) {}

  explicit operator bool() const { return static_cast<bool>(call_); }
  // Its owner is gone or leaving: it will never run again.
  [[nodiscard]] bool expired() const { return owned_ && (!owner_ || owner_->isBeingDestroyed()); }
  [[nodiscard]] bool belongsTo(const Component& owner) const { return owned_ && owner_ == &owner; }
  [[nodiscard]] const detail::MethodKey& methodKey() const { return key_; }

  // Runs it unless it is empty or expired; true when it ran.
  bool operator()(const Args&... args) const {
    if (!call_ || expired()) return false;
    auto call = call_;  // the call may drop the very handler that runs it
    call(owner_.get(), args...);
    return true;
  }

 private:
  Ref<Component> owner_;
  bool owned_ = false;
  detail::MethodKey key_;
  std::function<void(Component*, const Args&...)> call_;
};

}  // namespace hd::sdk
