#pragma once
// Original → copy, for every entity and component of a tree being copied, so references
// inside the copy can be moved onto it. A copy of a level fills it with thousands of
// entries and drops it at once, so it is one flat block probed in place rather than a
// node per entry.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace hd {

class Object;

class RemapTable {
 public:
  // Room for `count` entries without growing.
  void reserve(std::size_t count) {
    std::size_t want = 16;
    while (want < count * 2) want *= 2;
    if (want > slots_.size()) rehash(want);
  }

  void add(const Object* from, Object* to) {
    if ((size_ + 1) * 2 > slots_.size()) rehash(slots_.empty() ? 16 : slots_.size() * 2);
    Slot& s = slots_[probe(from)];
    if (!s.from) ++size_;
    s = {from, to};
  }

  // The copy of `from`, or null when it was not copied.
  [[nodiscard]] Object* find(const Object* from) const {
    if (slots_.empty() || !from) return nullptr;
    return slots_[probe(from)].to;
  }

  [[nodiscard]] std::size_t size() const { return size_; }

 private:
  struct Slot {
    const Object* from = nullptr;
    Object* to = nullptr;
  };

  // The slot that holds `from`, or the empty one where it would go.
  [[nodiscard]] std::size_t probe(const Object* from) const {
    const std::size_t mask = slots_.size() - 1;
    auto h = static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(from) >> 4) * 0x9E3779B97F4A7C15ull);
    std::size_t i = (h >> 17) & mask;
    while (slots_[i].from && slots_[i].from != from) i = (i + 1) & mask;
    return i;
  }

  void rehash(std::size_t capacity) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(capacity, Slot{});
    for (const Slot& s : old)
      if (s.from) slots_[probe(s.from)] = s;
  }

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

}  // namespace hd
