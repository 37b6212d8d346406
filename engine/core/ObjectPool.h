#pragma once
// Memory for entities, components and the anchors of their Refs. A level is thousands
// of small objects that all go at once on a retry and come back at once a moment later;
// handing the same blocks round again keeps the general-purpose allocator (and its
// merging of freed neighbours) out of that loop. Blocks are kept per thread and per size
// class and never given back; anything too big for a class goes to operator new.
// Under AddressSanitizer every block comes from operator new, so use after free is
// still caught.
#include <cstddef>
#include <new>

namespace hd::pool {

void* allocate(std::size_t size);
void release(void* block, std::size_t size) noexcept;

// For std::allocate_shared: the control block and the object in one pooled block.
template <typename T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <typename U>
  Allocator(const Allocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(pool::allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { pool::release(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

}  // namespace hd::pool
