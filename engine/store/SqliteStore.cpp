#include "engine/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"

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
  return sqlite3_bind_text64(statement, index, text.data() ? text.data() : "", text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

bool isLockError(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

StoreOpenFailure failureOf(int rc) {
  if (isLockError(rc)) return StoreOpenFailure::Locked;
  if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) return StoreOpenFailure::Damaged;
  return StoreOpenFailure::CannotOpen;
}

// Sets `reason` to SQLite's message, with a hint when the cause is another process
// holding the file, and `failure` to its kind.
void explain(sqlite3* db, int rc, std::string& reason, StoreOpenFailure& failure) {
  if (reason.empty()) reason = sqlite3_errmsg(db);
  if (isLockError(rc)) reason += " (another copy of the game is using this data folder)";
  failure = failureOf(rc);
}

// Runs one statement that needs no parameters; SQLite's result code.
int run(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Runs a statement that answers with one text, such as a pragma; on failure `answer`
// is SQLite's message.
int query(sqlite3* db, const char* sql, std::string& answer) {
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
  if (rc != SQLITE_OK) answer = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::open(const std::filesystem::path& file, std::string& error,
                                               StoreOpenFailure* failure) {
  StoreOpenFailure kind = StoreOpenFailure::None;
  const auto fail = [&](std::string_view reason) {
    error = fmt::format("cannot open the store {}: {}", file.string(), reason);
    if (failure) *failure = kind;
    return nullptr;
  };

  // Only a missing or empty file is made into a new store. Anything else must already
  // say it is ours: an empty database some other program made is not taken over.
  std::error_code ec;
  const auto size = std::filesystem::file_size(file, ec);
  const bool fresh = ec || size == 0;

  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string reason = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close_v2(db);
    kind = StoreOpenFailure::CannotOpen;
    return fail(reason);
  }
  // SQLite quietly falls back to reading only when it may not write the file; progress
  // that can't be saved must be an error the player sees now, not lost writes later.
  if (sqlite3_db_readonly(db, "main") == 1) {
    sqlite3_close_v2(db);
    kind = StoreOpenFailure::CannotOpen;
    return fail("the file is read-only");
  }

  std::unique_ptr<SqliteStore> store(new SqliteStore(file, db));
  std::string reason;
  if (!store->setUp(fresh, reason, kind)) return fail(reason);
  if (failure) *failure = StoreOpenFailure::None;
  return store;
}

SqliteStore::SqliteStore(std::filesystem::path file, sqlite3* db) : file_(std::move(file)), db_(db) {}

SqliteStore::~SqliteStore() {
  // A last try for changes the disk refused earlier.
  if (select_) flush();
  if (const std::size_t lost = waitingChanges())
    Log::errorf("{}: {} change{} could not be saved before the game ended", name(), lost, lost == 1 ? "" : "s");
  for (sqlite3_stmt* statement : {select_, upsert_, delete_, begin_, commit_}) sqlite3_finalize(statement);
  sqlite3_close_v2(db_);
}

bool SqliteStore::setUp(bool fresh, std::string& reason, StoreOpenFailure& failure) {
  std::string answer;
  const auto check = [&](int rc) {
    if (rc == SQLITE_OK) return true;
    reason.clear();
    explain(db_, rc, reason, failure);
    return false;
  };
  // A query's own message, taken before its statement is gone.
  const auto checkQuery = [&](int rc) {
    if (rc == SQLITE_OK) return true;
    reason = answer;
    explain(db_, rc, reason, failure);
    return false;
  };
  // Exclusive locking mode keeps every lock this connection takes until it closes.
  // Together with the exclusive transaction below, the first game on a data folder
  // holds its file for as long as it runs, and a second one fails here with "database
  // is locked" instead of interleaving writes with the first. It also keeps the WAL
  // index in process memory, so no shared-memory file sits beside the store.
  if (!check(run(db_, "PRAGMA locking_mode = EXCLUSIVE"))) return false;

  // The first statement that reads the file, so a file that isn't a database or is
  // held by another game is reported from here. Nothing is written before the file is
  // known to be ours or new: some other program's database is left exactly as it was.
  if (!checkQuery(query(db_, "PRAGMA application_id", answer))) return false;
  if (answer == std::to_string(applicationId)) {
    if (!checkQuery(query(db_, "PRAGMA user_version", answer))) return false;
    if (answer != std::to_string(schemaVersion)) {
      reason =
          fmt::format("made by another version of the game (layout {}, this game reads {})", answer, schemaVersion);
      failure = StoreOpenFailure::OtherVersion;
      return false;
    }
    fresh = false;
  } else if (!fresh) {
    reason = "not a store of this game";
    failure = StoreOpenFailure::NotOurs;
    return false;
  }

  // Take the write lock now, while an error can still be reported at open.
  if (!check(run(db_, "BEGIN EXCLUSIVE"))) return false;
  // A damaged save is refused whole at open, so nothing is written over it.
  if (!checkQuery(query(db_, "PRAGMA quick_check(1)", answer))) return false;
  if (answer != "ok") {
    std::replace(answer.begin(), answer.end(), '\n', ' ');
    reason = fmt::format("the file is damaged ({})", answer);
    failure = StoreOpenFailure::Damaged;
    return false;
  }
  if (fresh) {
    // The value column has no declared type, so SQLite keeps each value's own storage
    // class (integer, real or text) and never converts it. The mark and the table
    // are made in this one transaction, before WAL is switched on below, so a game
    // killed at its first start leaves either no store or a whole one.
    const std::string create = fmt::format(
        "PRAGMA application_id = {}; PRAGMA user_version = {};"
        " CREATE TABLE kv(key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value) WITHOUT ROWID",
        applicationId, schemaVersion);
    if (!check(run(db_, create.c_str()))) return false;
  }
  if (!check(run(db_, "COMMIT"))) return false;

  if (!checkQuery(query(db_, "PRAGMA journal_mode = WAL", answer))) return false;
  if (answer != "wal") Log::warningf("store {}: journaling stays '{}', WAL was refused", file_.string(), answer);

  // With WAL, synchronous=NORMAL makes a commit durable against the game's own process
  // dying (a crash, a kill from the system): the commit is in the operating system's
  // hands when the call returns, and recovery replays it on the next open. Only a power
  // cut or a system crash may drop the last commits, and even then the file stays
  // consistent. FULL would add a disk flush to every write the game makes for a case a
  // casual game can live with.
  if (!check(run(db_, "PRAGMA synchronous = NORMAL"))) return false;

  const auto prepare = [&](const char* sql, sqlite3_stmt*& statement) {
    if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) == SQLITE_OK) return true;
    reason = fmt::format("unexpected layout ({})", sqlite3_errmsg(db_));
    failure = StoreOpenFailure::Damaged;
    return false;
  };
  return prepare("SELECT value FROM kv WHERE key = ?1", select_) &&
         prepare(
             "INSERT INTO kv(key, kind, value) VALUES(?1, ?2, ?3)"
             " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
             upsert_) &&
         prepare("DELETE FROM kv WHERE key = ?1", delete_) && prepare("BEGIN IMMEDIATE", begin_) &&
         prepare("COMMIT", commit_);
}

std::string SqliteStore::name() const { return "store " + file_.string(); }

std::optional<StoredValue> SqliteStore::load(std::string_view key) const {
  ResetOnExit reset(select_);
  int rc = bindText(select_, 1, key);
  if (rc == SQLITE_OK) rc = sqlite3_step(select_);
  if (rc == SQLITE_DONE) return std::nullopt;
  if (rc != SQLITE_ROW) {
    Log::errorf("{}: could not read \"{}\": {}", name(), key, rc == SQLITE_OK ? "" : sqlite3_errmsg(db_));
    return std::nullopt;
  }
  switch (sqlite3_column_type(select_, 0)) {
    case SQLITE_INTEGER:
      return StoredValue(std::int64_t{sqlite3_column_int64(select_, 0)});
    case SQLITE_FLOAT:
      return StoredValue(sqlite3_column_double(select_, 0));
    case SQLITE_NULL:
      // SQLite stores a NaN as NULL; reading it back as NaN keeps the round trip exact.
      return StoredValue(std::numeric_limits<double>::quiet_NaN());
    default: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(select_, 0));
      const int size = sqlite3_column_bytes(select_, 0);
      return StoredValue(bytes ? std::string(bytes, static_cast<std::size_t>(size)) : std::string());
    }
  }
}

bool SqliteStore::apply(const std::string& key, const std::optional<StoredValue>& value) {
  sqlite3_stmt* statement = value ? upsert_ : delete_;
  ResetOnExit reset(statement);
  int rc = bindText(statement, 1, key);
  if (value && rc == SQLITE_OK) {
    if (const auto* whole = std::get_if<std::int64_t>(&*value)) {
      rc = sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Int));
      if (rc == SQLITE_OK) rc = sqlite3_bind_int64(statement, 3, *whole);
    } else if (const auto* real = std::get_if<double>(&*value)) {
      rc = sqlite3_bind_int(statement, 2, static_cast<int>(Kind::Float));
      if (rc == SQLITE_OK) rc = sqlite3_bind_double(statement, 3, *real);
    } else {
      rc = sqlite3_bind_int(statement, 2, static_cast<int>(Kind::String));
      if (rc == SQLITE_OK) rc = bindText(statement, 3, std::get<std::string>(*value));
    }
  }
  return rc == SQLITE_OK && sqlite3_step(statement) == SQLITE_DONE;
}

bool SqliteStore::save(const Changes& changes, std::string& reason) {
  const auto step = [&](sqlite3_stmt* statement) {
    ResetOnExit reset(statement);
    return sqlite3_step(statement) == SQLITE_DONE;
  };
  bool ok = step(begin_);
  for (auto it = changes.begin(); ok && it != changes.end(); ++it) ok = apply(it->first, it->second);
  if (ok) ok = step(commit_);
  if (ok) return true;
  reason = sqlite3_errmsg(db_);
  // Some errors end the transaction on their own; the rest must not leave half of it.
  if (!sqlite3_get_autocommit(db_)) run(db_, "ROLLBACK");
  return false;
}

}  // namespace hd
