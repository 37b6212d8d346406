// The memory store keeps each value with the type it was written as, like the file
// store does: reading a key as another type gives the fallback, and writing a key
// with another type replaces both value and type. Tests can then swap one store for
// the other without a change in behaviour.
#include "engine/store/Store.h"

#include <map>
#include <string>
#include <variant>

namespace hd {
namespace {

class MemoryStore final : public Store {
public:
  [[nodiscard]] int getInt(std::string_view key, int fallback) const override { return get(key, fallback); }
  void setInt(std::string_view key, int value) override { values_.insert_or_assign(std::string(key), value); }

  [[nodiscard]] float getFloat(std::string_view key, float fallback) const override { return get(key, fallback); }
  void setFloat(std::string_view key, float value) override { values_.insert_or_assign(std::string(key), value); }

  [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback) const override {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : std::string(fallback);
  }
  void setString(std::string_view key, std::string_view value) override {
    values_.insert_or_assign(std::string(key), std::string(value));
  }

  [[nodiscard]] bool has(std::string_view key) const override { return values_.find(key) != values_.end(); }
  void erase(std::string_view key) override {
    if (const auto it = values_.find(key); it != values_.end()) values_.erase(it);
  }

private:
  using Value = std::variant<int, float, std::string>;

  template <typename T>
  [[nodiscard]] T get(std::string_view key, T fallback) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : fallback;
  }

  // std::less<> lets lookups take the string_view without building a string.
  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace

std::unique_ptr<Store> makeMemoryStore() { return std::make_unique<MemoryStore>(); }

}  // namespace hd
