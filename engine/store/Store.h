#pragma once
// The persistent key-value store the game keeps its progress in. Readers never see a
// cached copy: every read goes to the store, and every write goes straight to it.
//
// Values keep the type they were written as. A value read as another type is taken
// where it converts exactly (a whole number kept as 5.0 or as the text "5000", a
// number kept as text); otherwise the read logs the key once and gives the fallback,
// and the value stays where it is: the first write over it copies it aside first
// (see keepAside), so a guess never replaces what the player had.
//
// Writes that belong together (a purchase: the coins and the car) go in a batch and
// reach the store all at once or not at all. A write the store refuses (a full disk)
// is kept here, read back from here, and tried again with the next change; the player
// is told once per bad spell through takeNotice(), and nothing earned in the run is
// lost once the disk takes writes again.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace hd {

// A value as kept: a whole number, a real number (floats widen exactly) or a text.
using StoredValue = std::variant<std::int64_t, double, std::string>;

class Store {
 public:
  virtual ~Store() = default;

  [[nodiscard]] int getInt(std::string_view key, int fallback = 0) const;
  void setInt(std::string_view key, int value);
  [[nodiscard]] float getFloat(std::string_view key, float fallback = 0.0f) const;
  void setFloat(std::string_view key, float value);
  [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = {}) const;
  void setString(std::string_view key, std::string_view value);
  [[nodiscard]] bool has(std::string_view key) const;
  void erase(std::string_view key);
  // Writes a value as kept, whatever its type (carrying values from store to store).
  void set(std::string_view key, StoredValue value) { stage(key, std::move(value)); }

  // Batches nest; the writes of all of them reach the store when the outermost one
  // ends, in one commit. Reads inside a batch see its writes.
  void beginBatch() { ++batchDepth_; }
  void endBatch();

  // Copies the value under `key` to the first free "key.unreadable-N" (or to the one
  // that already holds the same value), logs the name and returns it; empty when the
  // key holds nothing. The copy is a write like any other.
  std::string keepAside(std::string_view key);

  // Changes the store has refused and keeps in memory until it takes them.
  [[nodiscard]] std::size_t waitingChanges() const { return failing_ ? pending_.size() : 0; }
  // The next message the player should see about their saved progress, once each.
  [[nodiscard]] std::optional<std::string> takeNotice();
  void addNotice(std::string message) { notices_.push_back(std::move(message)); }

  // The player's message when progress cannot be saved.
  static constexpr const char* kCannotSaveNotice = "Progress cannot be saved!";

 protected:
  using Changes = std::map<std::string, std::optional<StoredValue>, std::less<>>;

  // The value under `key`, or none. A read that fails is logged here and counts as none.
  [[nodiscard]] virtual std::optional<StoredValue> load(std::string_view key) const = 0;
  // Applies every change (none: erase the key) at once, or none of them; false with
  // `reason` when the store refuses them.
  [[nodiscard]] virtual bool save(const Changes& changes, std::string& reason) = 0;
  // How log lines name this store ("store /path/progress.db").
  [[nodiscard]] virtual std::string name() const = 0;

  // Tries to hand every waiting change to save(); the destructor of a store that
  // saves somewhere should call it once more.
  void flush();

 private:
  [[nodiscard]] std::optional<StoredValue> current(std::string_view key) const;
  void stage(std::string_view key, std::optional<StoredValue> value);
  // Logs a value that was read as another type, once per key until it is written.
  void noteConversion(std::string_view key, const StoredValue& value, std::string_view as, bool converted) const;

  Changes pending_;
  int batchDepth_ = 0;
  bool failing_ = false;
  std::vector<std::string> notices_;
  // Keys whose value could not be read as asked; the next write copies it aside.
  mutable std::set<std::string, std::less<>> unreadable_;
  mutable std::set<std::string, std::less<>> reported_;
};

// Opens a batch on a store for as long as it lives.
class StoreBatch {
 public:
  explicit StoreBatch(Store& store) : store_(store) { store_.beginBatch(); }
  ~StoreBatch() { store_.endBatch(); }
  StoreBatch(const StoreBatch&) = delete;
  StoreBatch& operator=(const StoreBatch&) = delete;

 private:
  Store& store_;
};

// A store that lives only in memory, for tests and benchmarks.
std::unique_ptr<Store> makeMemoryStore();

// The readings of a stored value as each type the game asks for; none where it does
// not convert exactly.
[[nodiscard]] std::optional<int> storedAsInt(const StoredValue& value);
[[nodiscard]] std::optional<float> storedAsFloat(const StoredValue& value);
[[nodiscard]] std::optional<std::string> storedAsString(const StoredValue& value);
// For log lines: 5, 0.5, "text" (long texts cut).
[[nodiscard]] std::string describeStored(const StoredValue& value);

}  // namespace hd
