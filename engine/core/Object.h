#pragma once
// Base of everything a Ref can point at: entities and components. The anchor outlives
// the object and is cleared when the object goes, which is how a Ref learns it is dead.
#include <cstddef>
#include <memory>

#include "engine/core/ObjectPool.h"

namespace hd {

class Object;

struct Anchor {
  Object* target = nullptr;
};

class Object {
 public:
  Object() : anchor_(std::allocate_shared<Anchor>(pool::Allocator<Anchor>{}, Anchor{this})) {}
  virtual ~Object() { anchor_->target = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Entities and components come and go by the thousand with every level; see ObjectPool.
  static void* operator new(std::size_t size) { return pool::allocate(size); }
  static void operator delete(void* block, std::size_t size) noexcept { pool::release(block, size); }

  [[nodiscard]] const std::shared_ptr<Anchor>& anchor() const { return anchor_; }

 private:
  std::shared_ptr<Anchor> anchor_;
};

}  // namespace hd
