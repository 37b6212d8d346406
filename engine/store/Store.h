#pragma once
// The persistent key-value store the game keeps its progress in. Every write is
// durable on its own: there is no flush, and readers never see a cached copy.
#include <memory>
#include <string>
#include <string_view>

namespace hd {

class Store {
public:
  virtual ~Store() = default;

  [[nodiscard]] virtual int getInt(std::string_view key, int fallback = 0) const = 0;
  virtual void setInt(std::string_view key, int value) = 0;
  [[nodiscard]] virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  [[nodiscard]] virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;
  [[nodiscard]] virtual bool has(std::string_view key) const = 0;
  virtual void erase(std::string_view key) = 0;
};

// A store that lives only in memory, for tests and benchmarks.
std::unique_ptr<Store> makeMemoryStore();

}  // namespace hd
