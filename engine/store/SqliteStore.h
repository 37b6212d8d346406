#pragma once
// The store the game keeps its progress in: one SQLite file, one row per key.
//
// Each value keeps the type it was written as; reading a key as another type gives
// the fallback, and writing a key with another type replaces both value and type.
// Every set and erase is its own committed transaction, so a crash loses at most the
// write in flight. The file stays locked for the life of the store: a second game
// started on the same data folder is refused at open instead of overwriting progress.
//
// Failures at run time never throw: a failed write logs the key and the reason and is
// dropped, a failed read logs and returns the fallback.
#include "engine/store/Store.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace hd {

class SqliteStore final : public Store {
public:
  // Opens the store at `file`, creating it when missing (its folder must exist).
  // Returns null and sets `error` to one line naming the file and the reason when the
  // file can't be opened, isn't a store, is damaged, or is held by another game.
  [[nodiscard]] static std::unique_ptr<SqliteStore> open(const std::filesystem::path& file, std::string& error);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  [[nodiscard]] int getInt(std::string_view key, int fallback = 0) const override;
  void setInt(std::string_view key, int value) override;
  [[nodiscard]] float getFloat(std::string_view key, float fallback = 0.0f) const override;
  void setFloat(std::string_view key, float value) override;
  [[nodiscard]] std::string getString(std::string_view key, std::string_view fallback = {}) const override;
  void setString(std::string_view key, std::string_view value) override;
  [[nodiscard]] bool has(std::string_view key) const override;
  void erase(std::string_view key) override;

  [[nodiscard]] const std::filesystem::path& file() const noexcept { return file_; }

private:
  // Stored in the `kind` column of the file; the numbers are part of the file format.
  enum class Kind : int { Int = 1, Float = 2, String = 3 };

  SqliteStore(std::filesystem::path file, sqlite3* db);
  // Locks the file, checks it and prepares the statements; false with `reason` set on failure.
  [[nodiscard]] bool setUp(std::string& reason);
  // Steps `select_` for `key`: true when the key has a row, which the caller then reads
  // before the statement is reset. A failed read is logged and counts as no row.
  [[nodiscard]] bool selectRow(std::string_view key) const;
  [[nodiscard]] bool rowHolds(Kind kind, int storageClass) const;
  // Binds key and kind into `upsert_` and runs it; the caller has bound the value,
  // `bindResult` is what that bind returned.
  void write(std::string_view key, Kind kind, int bindResult);
  void logFailure(std::string_view action, std::string_view key, std::string_view reason) const;

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  // Prepared once at open; every call only binds, steps and resets.
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
};

}  // namespace hd
