#pragma once
// A weak handle to an entity or component. It reads as null once its target has been
// destroyed, so code may keep it across frames and scene loads without checks of its
// own beyond the null test.
#include <memory>
#include <type_traits>

#include "engine/core/Object.h"

namespace hd {

template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { reset(target); }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    reset(other.get());
  }

  void reset(T* target = nullptr) {
    if (target) {
      anchor_ = static_cast<const Object*>(target)->anchor();
      ptr_ = target;
    } else {
      anchor_.reset();
      ptr_ = nullptr;
    }
  }

  [[nodiscard]] T* get() const { return anchor_ && anchor_->target ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  template <typename U>
  bool operator==(const Ref<U>& o) const {
    return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
  }
  bool operator==(const T* p) const { return get() == p; }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

 private:
  std::shared_ptr<Anchor> anchor_;
  T* ptr_ = nullptr;
};

}  // namespace hd
