#pragma once
// A store in memory whose disk can be made to refuse every write, and to take them
// again, for tests of what the game does on a bad day.
#include <map>
#include <optional>
#include <string>

#include "engine/store/Store.h"

namespace hd::test {

class FlakyStore final : public Store {
 public:
  bool refusing = false;
  int saves = 0;  // saves attempted, refused ones included

  // What the disk holds, as a later start of the game would find it.
  [[nodiscard]] std::optional<StoredValue> onDisk(const std::string& key) const {
    const auto it = disk_.find(key);
    return it == disk_.end() ? std::nullopt : std::optional<StoredValue>(it->second);
  }
  [[nodiscard]] const std::map<std::string, StoredValue, std::less<>>& disk() const { return disk_; }

 private:
  [[nodiscard]] std::optional<StoredValue> load(std::string_view key) const override {
    const auto it = disk_.find(key);
    return it == disk_.end() ? std::nullopt : std::optional<StoredValue>(it->second);
  }
  [[nodiscard]] bool save(const Changes& changes, std::string& reason) override {
    ++saves;
    if (refusing) {
      reason = "database or disk is full";
      return false;
    }
    for (const auto& [key, value] : changes) {
      if (value)
        disk_.insert_or_assign(key, *value);
      else
        disk_.erase(key);
    }
    return true;
  }
  [[nodiscard]] std::string name() const override { return "flaky store"; }

  std::map<std::string, StoredValue, std::less<>> disk_;
};

}  // namespace hd::test
