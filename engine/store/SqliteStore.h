#pragma once
// The store the game keeps its progress in: one SQLite file, one row per key.
//
// Every change (or batch of changes) is one committed transaction, so a crash loses
// at most the change in flight and never half of a batch. The file stays locked for
// the life of the store: a second game started on the same data folder is refused at
// open instead of overwriting progress.
//
// Failures at run time never throw: a failed read logs and counts as no value; a
// failed write is kept in memory by the Store and tried again with the next change.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/store/Store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hd {

// Why a store file could not be opened, so the caller can tell a damaged file (set it
// aside and start afresh) from one that must be left alone.
enum class StoreOpenFailure {
  None,
  CannotOpen,    // no such folder, a folder in the way, no permission, read-only
  Locked,        // another running game holds it
  Damaged,       // not a database at all, or a database whose pages are broken
  NotOurs,       // a sound database of some other program, empty or not
  OtherVersion,  // a store of another version of the game
};

class SqliteStore final : public Store {
 public:
  // Opens the store at `file`, creating it when missing or empty (its folder must
  // exist). Returns null and sets `error` to one line naming the file and the reason,
  // and `failure` to its kind, when the file can't be opened, isn't a store of this
  // game, is damaged, or is held by another game. Nothing is written to such a file.
  [[nodiscard]] static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, std::string& error,
                                                         StoreOpenFailure* failure = nullptr);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }

 private:
  // Stored in the `kind` column of the file; the numbers are part of the file format.
  enum class Kind : int { Int = 1, Float = 2, String = 3 };

  SqliteStore(std::filesystem::path file, sqlite3* db);
  // Locks the file, checks it and prepares the statements; false with `reason` and
  // `failure` set on failure.
  [[nodiscard]] bool setUp(bool fresh, std::string& reason, StoreOpenFailure& failure);

  [[nodiscard]] std::optional<StoredValue> load(std::string_view key) const override;
  [[nodiscard]] bool save(const Changes& changes, std::string& reason) override;
  [[nodiscard]] std::string name() const override;
  [[nodiscard]] bool apply(const std::string& key, const std::optional<StoredValue>& value);

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  // Prepared once at open; every call only binds, steps and resets.
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
};

}  // namespace hd
