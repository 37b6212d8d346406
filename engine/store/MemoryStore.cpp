// The memory store keeps each value with the type it was written as, like the file
// store does, so tests can swap one store for the other without a change in behaviour.
#include "engine/store/Store.h"

namespace hd {
namespace {

class MemoryStore final : public Store {
 private:
  [[nodiscard]] std::optional<StoredValue> load(std::string_view key) const override {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }

  [[nodiscard]] bool save(const Changes& changes, std::string&) override {
    for (const auto& [key, value] : changes) {
      if (value)
        values_.insert_or_assign(key, *value);
      else if (const auto it = values_.find(key); it != values_.end())
        values_.erase(it);
    }
    return true;
  }

  [[nodiscard]] std::string name() const override { return "memory store"; }

  // std::less<> lets lookups take the string_view without building a string.
  std::map<std::string, StoredValue, std::less<>> values_;
};

}  // namespace

std::unique_ptr<Store> makeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace hd
