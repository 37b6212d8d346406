#include "engine/store/StoreRecovery.h"

#include "engine/core/Log.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <map>
#include <system_error>

namespace hd {
namespace {

namespace fs = std::filesystem;

std::string timestamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// A name beside `file` that nothing has yet.
fs::path asideName(const fs::path& file) {
  const std::string base = file.string() + ".damaged-" + timestamp();
  std::error_code ec;
  for (int n = 1;; ++n) {
    const fs::path candidate = n == 1 ? base : fmt::format("{}-{}", base, n);
    if (!fs::exists(candidate, ec) && !fs::exists(candidate.string() + "-wal", ec)) return candidate;
  }
}

// Reads every row that the damaged file still gives. A scan stops at the first broken
// page, so the rows are read once from each end of the key order.
std::map<std::string, StoredValue> salvage(const fs::path& file) {
  std::map<std::string, StoredValue> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(db);
    return rows;
  }
  // No shared-memory file beside the copy, as for the store itself.
  sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
  for (const char* sql : {"SELECT key, value FROM kv ORDER BY key", "SELECT key, value FROM kv ORDER BY key DESC"}) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) break;
    while (sqlite3_step(statement) == SQLITE_ROW) {
      const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      if (!key) continue;
      std::string name(key, static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
      switch (sqlite3_column_type(statement, 1)) {
        case SQLITE_INTEGER:
          rows.insert_or_assign(name, StoredValue(std::int64_t{sqlite3_column_int64(statement, 1)}));
          break;
        case SQLITE_FLOAT:
          rows.insert_or_assign(name, StoredValue(sqlite3_column_double(statement, 1)));
          break;
        case SQLITE_TEXT: {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
          rows.insert_or_assign(name, StoredValue(std::string(text ? text : "", static_cast<std::size_t>(
                                                                                     sqlite3_column_bytes(statement, 1)))));
          break;
        }
        default:
          break;  // a NaN or a blob: nothing the game needs back
      }
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close_v2(db);
  return rows;
}

// The rows of the file set aside, read from a copy so the file set aside stays as it
// was found (opening it would replay and remove its journal).
std::map<std::string, StoredValue> salvageCopy(const fs::path& aside) {
  const fs::path copy = aside.string() + ".reading";
  std::error_code ec;
  fs::copy_file(aside, copy, fs::copy_options::overwrite_existing, ec);
  std::map<std::string, StoredValue> rows;
  if (!ec) {
    if (fs::exists(aside.string() + "-wal"))
      fs::copy_file(aside.string() + "-wal", copy.string() + "-wal", fs::copy_options::overwrite_existing, ec);
    rows = salvage(copy);
  }
  for (const char* suffix : {"", "-wal", "-journal", "-shm"}) fs::remove(copy.string() + suffix, ec);
  return rows;
}

}  // namespace

std::unique_ptr<SqliteStore> openProgressStore(const fs::path& file, std::string& error) {
  StoreOpenFailure failure = StoreOpenFailure::None;
  auto store = SqliteStore::open(file, error, &failure);
  if (store || failure != StoreOpenFailure::Damaged) return store;
  const std::string damage = error;

  const fs::path aside = asideName(file);
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    error = fmt::format("{}; it cannot be set aside as {}: {}", damage, aside.string(), ec.message());
    return nullptr;
  }
  // The journal belongs with the file it was written for.
  for (const char* suffix : {"-wal", "-journal"})
    if (fs::exists(file.string() + suffix, ec)) fs::rename(file.string() + suffix, aside.string() + suffix, ec);

  const auto rows = salvageCopy(aside);
  store = SqliteStore::open(file, error);
  if (!store) {
    error = fmt::format("{} (the damaged store is set aside as {})", error, aside.string());
    return nullptr;
  }
  {
    StoreBatch carry(*store);
    for (const auto& [key, value] : rows) store->set(key, value);
  }
  std::string keys;
  for (const auto& [key, value] : rows) keys += fmt::format("{}\"{}\"", keys.empty() ? "" : ", ", key);
  Log::errorf("{}; it is set aside as {} and a new store is started with the {} value{} that could still be read{}{}",
              damage, aside.string(), rows.size(), rows.size() == 1 ? "" : "s", rows.empty() ? "" : ": ", keys);
  store->addNotice(rows.empty() ? "Your save was damaged; a new game starts"
                                : "Your save was damaged; what could be read was kept");
  return store;
}

}  // namespace hd
