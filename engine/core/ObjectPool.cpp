#include "engine/core/ObjectPool.h"

#include <array>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define HD_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HD_POOL_OFF 1
#endif
#endif

namespace hd::pool {

#ifndef HD_POOL_OFF
namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kClasses = 32;  // up to 512 bytes
constexpr std::size_t kSlabBytes = 64 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

// Slabs are only ever added, and stay reachable from here, so a leak checker sees the
// blocks a thread left in its lists when it ended as held rather than lost.
struct Slabs {
  std::mutex lock;
  std::vector<void*> all;
  void* make() {
    void* slab = ::operator new(kSlabBytes);
    const std::lock_guard<std::mutex> hold(lock);
    all.push_back(slab);
    return slab;
  }
};
Slabs& slabs() {
  static auto* s = new Slabs;  // never destroyed: objects may go after static teardown
  return *s;
}

struct ThreadPool {
  std::array<FreeBlock*, kClasses> free{};
  char* bump = nullptr;  // the unused end of this thread's newest slab
  std::size_t left = 0;
};
thread_local ThreadPool local;

std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* allocate(std::size_t size) {
  const std::size_t k = classOf(size);
  if (k == 0 || k > kClasses) return ::operator new(size);
  ThreadPool& p = local;
  if (FreeBlock* b = p.free[k - 1]) {
    p.free[k - 1] = b->next;
    return b;
  }
  const std::size_t bytes = k * kGrain;
  if (p.left < bytes) {
    // The rest of the old slab is too small for this class; it is simply not used.
    p.bump = static_cast<char*>(slabs().make());
    p.left = kSlabBytes;
  }
  void* out = p.bump;
  p.bump += bytes;
  p.left -= bytes;
  return out;
}

void release(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t k = classOf(size);
  if (k == 0 || k > kClasses) {
    ::operator delete(block);
    return;
  }
  ThreadPool& p = local;
  auto* b = static_cast<FreeBlock*>(block);
  b->next = p.free[k - 1];
  p.free[k - 1] = b;
}
#else
void* allocate(std::size_t size) { return ::operator new(size); }
void release(void* block, std::size_t) noexcept { ::operator delete(block); }
#endif

}  // namespace hd::pool
