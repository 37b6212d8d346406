#include "engine/store/SqliteStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace hd {
namespace {

// Marks the file as this game's store in the database header ("HDRV"), so a database
// of some other program put in its place is refused rather than written to.
constexpr int applicationId = 0x48445256;
// The layout of the kv table; a store of another layout is refused, not guessed at.
constexpr int schemaVersion = 1;

// Resets a cached statement when a call is done with it, however the call returns, so
// the next call finds it ready and no bound text outlives the string it points into.
class ResetOnExit {
public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
  sqlite3_stmt* statement_;
};

// An empty string_view may carry a null pointer, which SQLite would store as NULL
// rather than as an empty text.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC,
                             SQLITE_UTF8);
}

bool isLockError(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// Runs one statement that needs no parameters; on failure `reason` gets SQLite's
// message, with a hint when the cause is another process holding the file.
bool run(sqlite3* db, const char* sql, std::string& reason) {
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return true;
  reason = sqlite3_errmsg(db);
  if (isLockError(rc)) reason += " (another copy of the game is using this data folder)";
  return false;
}

// Runs a statement that answers with one text, such as a pragma.
bool query(sqlite3* db, const char* sql, std::string& answer, std::string& reason) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      answer = text ? text : "";
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      answer.clear();
      rc = SQLITE_OK;
    }
  }
  if (rc != SQLITE_OK) {
    reason = sqlite3_errmsg(db);
    if (isLockError(rc)) reason += " (another copy of the game is using this data folder)";
  }
  sqlite3_finalize(statement);
  return rc == SQLITE_OK;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file, std::string& error) {
  const auto fail = [&](std::string_view reason) {
    error = fmt::format("cannot open the store {}: {}", file.string(), reason);
    return nullptr;
  };

  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    const std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    return fail(reason);
  }
  // SQLite quietly falls back to reading only when it may not write the file; progress
  // that can't be saved must be an error the player sees now, not lost writes later.
  if (sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close_v2(db);
    return fail("the file is read-only");
  }

  std::unique_ptr<SqliteStore> store(new SqliteStore(file, db));
  std::string reason;
  if (!store->setUp(reason)) return fail(reason);
  return store;
}

SqliteStore::SqliteStore(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

SqliteStore::~SqliteStore() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_close_v2(db_);
}

bool SqliteStore::setUp(std::string& reason) {
  // Exclusive locking mode keeps every lock this connection takes until it closes.
  // Together with the exclusive transaction below, the first game on a data folder
  // holds its file for as long as it runs, and a second one fails here with "database
  // is locked" instead of interleaving writes with the first. It also keeps the WAL
  // index in process memory, so no shared-memory file sits beside the store.
  if (!run(db_, "PRAGMA locking_mode = EXCLUSIVE", reason)) return false;

  // The first statement that reads the file, so a file that isn't a database or is
  // held by another game is reported from here. Nothing is written before the file is
  // known to be ours or new: some other program's database is left exactly as it was.
  std::string answer;
  if (!query(db_, "PRAGMA application_id", answer, reason)) return false;
  bool fresh = false;
  if (answer == std::to_string(applicationId)) {
    if (!query(db_, "PRAGMA user_version", answer, reason)) return false;
    if (answer != std::to_string(schemaVersion)) {
      reason = fmt::format("made by another version of the game (layout {}, this game reads {})", answer,
                           schemaVersion);
      return false;
    }
  } else {
    if (!query(db_, "SELECT count(*) FROM sqlite_schema", answer, reason)) return false;
    if (answer != "0") {
      reason = "not a store of this game";
      return false;
    }
    fresh = true;
  }

  if (!query(db_, "PRAGMA journal_mode = WAL", answer, reason)) return false;
  if (answer != "wal") Log::warningf("store {}: journaling stays '{}', WAL was refused", file_.string(), answer);

  // With WAL, synchronous=NORMAL makes a commit durable against the game's own process
  // dying (a crash, a kill from the system): the commit is in the operating system's
  // hands when the call returns, and recovery replays it on the next open. Only a power
  // cut or a system crash may drop the last commits, and even then the file stays
  // consistent. FULL would add a disk flush to every write the game makes for a case a
  // casual game can live with.
  if (!run(db_, "PRAGMA synchronous = NORMAL", reason)) return false;

  // Take the write lock now, while an error can still be reported at open.
  if (!run(db_, "BEGIN EXCLUSIVE", reason)) return false;
  // A damaged save is refused whole at open, so nothing is written over it.
  if (!query(db_, "PRAGMA quick_check(1)", answer, reason)) return false;
  if (answer != "ok") {
    std::replace(answer.begin(), answer.end(), '\n', ' ');
    reason = fmt::format("the file is damaged ({})", answer);
    return false;
  }
  if (fresh) {
    // The value column has no declared type, so SQLite keeps each value's own storage
    // class (integer, real or text) and never converts it.
    const std::string create = fmt::format(
        "PRAGMA application_id = {}; PRAGMA user_version = {};"
        " CREATE TABLE kv(key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID",
        applicationId, schemaVersion);
    if (!run(db_, create.c_str(), reason)) return false;
  }
  if (!run(db_, "COMMIT", reason)) return false;

  const auto prepare = [&](const char* sql, sqlite3_stmt*& statement) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK) return true;
    reason = fmt::format("unexpected layout ({})", sqlite3_errmsg(db_));
    return false;
  };
  return prepare("SELECT kind, value FROM kv WHERE key = ?1", select_) &&
         prepare("INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3)"
                 " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                 upsert_) &&
         prepare("DELETE FROM kv WHERE key = ?1", delete_);
}

bool SqliteStore::selectRow(std::string_view key) const {
  if (const int rc = bindText(select_, 1, key); rc != SQLITE_OK) {
    logFailure("read", key, sqlite3_errstr(rc));
    return false;
  }
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) logFailure("read", key, sqlite3_errmsg(db_));
  return false;
}

// The kind decides the type; the storage class is checked as well so a row edited by
// hand into a shape this code never writes reads as the fallback.
bool SqliteStore::rowHolds(Kind kind, int storageClass) const {
  return sqlite3_column_int(select_, 0) == static_cast<int>(kind) && sqlite3_column_type(select_, 1) == storageClass;
}

int SqliteStore::getInt(std::string_view key, int fallback) const {
  ResetOnExit reset(select_);
  if (!selectRow(key) || !rowHolds(Kind::Int, SQLITE_INTEGER)) return fallback;
  const sqlite3_int64 value = sqlite3_column_int64(select_, 1);
  return value < INT_MIN || value > INT_MAX ? fallback : static_cast<int>(value);
}

float SqliteStore::getFloat(std::string_view key, float fallback) const {
  ResetOnExit reset(select_);
  if (!selectRow(key)) return fallback;
  // SQLite stores a NaN as NULL; reading it back as NaN keeps the round trip exact.
  if (rowHolds(Kind::Float, SQLITE_NULL)) return std::numeric_limits<float>::quiet_NaN();
  if (!rowHolds(Kind::Float, SQLITE_FLOAT)) return fallback;
  return static_cast<float>(sqlite3_column_double(select_, 1));
}

std::string SqliteStore::getString(std::string_view key, std::string_view fallback) const {
  ResetOnExit reset(select_);
  if (!selectRow(key) || !rowHolds(Kind::String, SQLITE_TEXT)) return std::string(fallback);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_, 1));
  const int size = sqlite3_column_bytes(select_, 1);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

bool SqliteStore::has(std::string_view key) const {
  ResetOnExit reset(select_);
  return selectRow(key);
}

void SqliteStore::setInt(std::string_view key, int value) {
  write(key, Kind::Int, sqlite3_bind_int64(upsert_, 3, value));
}

void SqliteStore::setFloat(std::string_view key, float value) {
  write(key, Kind::Float, sqlite3_bind_double(upsert_, 3, value));
}

void SqliteStore::setString(std::string_view key, std::string_view value) {
  write(key, Kind::String, bindText(upsert_, 3, value));
}

void SqliteStore::write(std::string_view key, Kind kind, int bindResult) {
  ResetOnExit reset(upsert_);
  int rc = bindResult;
  if (rc == SQLITE_OK) rc = bindText(upsert_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(upsert_, 2, static_cast<int>(kind));
  if (rc != SQLITE_OK) {
    logFailure("write", key, sqlite3_errstr(rc));
    return;
  }
  // Autocommit: the statement is its own transaction, committed when step returns.
  if (sqlite3_step(upsert_) != SQLITE_DONE) logFailure("write", key, sqlite3_errmsg(db_));
}

void SqliteStore::erase(std::string_view key) {
  ResetOnExit reset(delete_);
  if (const int rc = bindText(delete_, 1, key); rc != SQLITE_OK) {
    logFailure("erase", key, sqlite3_errstr(rc));
    return;
  }
  if (sqlite3_step(delete_) != SQLITE_DONE) logFailure("erase", key, sqlite3_errmsg(db_));
}

void SqliteStore::logFailure(std::string_view action, std::string_view key, std::string_view reason) const {
  Log::errorf("store {}: could not {} \"{}\": {}", file_.string(), action, key, reason);
}

}  // namespace hd
