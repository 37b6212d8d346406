#include "engine/store/StoreRecovery.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <map>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/WholeFile.h"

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
          rows.insert_or_assign(
              name,
              StoredValue(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)))));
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

// Reads the pages of the file one by one for the rows on them, for when the tree that
// leads to them is broken (a truncated file loses its upper pages first). Our table is
// an index-shaped tree (WITHOUT ROWID), so its rows sit on leaf index pages as
// records of key, kind and value. A key found with two different values (an old
// page not yet reused) is ambiguous and left out.
class PageScanner {
 public:
  explicit PageScanner(const std::string& bytes) : bytes_(bytes) {
    if (bytes_.size() >= 100 && bytes_.compare(0, 16, std::string("SQLite format 3\0", 16)) == 0) {
      const unsigned size = (static_cast<unsigned char>(bytes_[16]) << 8) | static_cast<unsigned char>(bytes_[17]);
      pageSize_ = size == 1 ? 65536 : size;
    }
    if (pageSize_ < 512 || (pageSize_ & (pageSize_ - 1)) != 0) pageSize_ = 4096;
  }

  // Key to value; `ambiguous` gets the keys left out.
  std::map<std::string, StoredValue> rows(std::vector<std::string>& ambiguous) {
    std::map<std::string, std::vector<StoredValue>> found;
    for (std::size_t page = 0; (page + 1) * pageSize_ <= bytes_.size(); ++page) scanPage(page, found);
    std::map<std::string, StoredValue> out;
    for (auto& [key, values] : found) {
      bool same = true;
      for (const auto& v : values) same = same && v == values.front();
      if (same)
        out.emplace(key, values.front());
      else
        ambiguous.push_back(key);
    }
    return out;
  }

 private:
  [[nodiscard]] unsigned byte(std::size_t at) const {
    return at < bytes_.size() ? static_cast<unsigned char>(bytes_[at]) : 0;
  }
  [[nodiscard]] unsigned two(std::size_t at) const { return (byte(at) << 8) | byte(at + 1); }
  [[nodiscard]] std::uint32_t four(std::size_t at) const {
    return (static_cast<std::uint32_t>(two(at)) << 16) | two(at + 2);
  }
  // A varint at `at`; false when it runs past `end`.
  bool varint(std::size_t& at, std::size_t end, std::uint64_t& out) const {
    out = 0;
    for (int i = 0; i < 9; ++i) {
      if (at >= end) return false;
      const unsigned b = byte(at++);
      if (i == 8) {
        out = (out << 8) | b;
        return true;
      }
      out = (out << 7) | (b & 0x7f);
      if (!(b & 0x80)) return true;
    }
    return true;
  }

  void scanPage(std::size_t page, std::map<std::string, std::vector<StoredValue>>& found) const {
    const std::size_t start = page * pageSize_;
    const std::size_t header = start + (page == 0 ? 100 : 0);
    if (byte(header) != 0x0a) return;  // a leaf index page
    const unsigned cells = two(header + 3);
    const std::size_t end = start + pageSize_;
    for (unsigned i = 0; i < cells; ++i) {
      const std::size_t at = start + two(header + 8 + 2 * i);
      if (at < header + 8 || at >= end) return;
      std::string payload;
      if (cellPayload(at, end, payload)) record(payload, found);
    }
  }

  // The whole payload of a cell, following its overflow pages.
  bool cellPayload(std::size_t at, std::size_t end, std::string& payload) const {
    std::uint64_t size = 0;
    if (!varint(at, end, size) || size > (1u << 24)) return false;
    const std::uint64_t usable = pageSize_;
    const std::uint64_t maxLocal = (usable - 12) * 64 / 255 - 23;
    const std::uint64_t minLocal = (usable - 12) * 32 / 255 - 23;
    std::uint64_t local = size;
    if (size > maxLocal) {
      local = minLocal + (size - minLocal) % (usable - 4);
      if (local > maxLocal) local = minLocal;
    }
    if (at + local > end) return false;
    payload.assign(bytes_, at, local);
    if (local == size) return true;
    std::uint32_t next = four(at + local);
    for (int hops = 0; payload.size() < size && next != 0 && hops < 4096; ++hops) {
      const std::size_t overflow = (static_cast<std::size_t>(next) - 1) * pageSize_;
      if (next == 0 || overflow + pageSize_ > bytes_.size()) return false;
      const std::size_t take = std::min<std::uint64_t>(size - payload.size(), usable - 4);
      payload.append(bytes_, overflow + 4, take);
      next = four(overflow);
    }
    return payload.size() == size;
  }

  // A record of three columns: the key as text, the kind (1 to 3) and a value of it.
  static void record(const std::string& payload, std::map<std::string, std::vector<StoredValue>>& found) {
    const PageScanner reader(payload);
    std::size_t at = 0;
    std::uint64_t headerSize = 0;
    if (!reader.varint(at, payload.size(), headerSize) || headerSize > payload.size()) return;
    std::uint64_t types[3];
    for (auto& type : types)
      if (!reader.varint(at, headerSize, type)) return;
    if (at != headerSize) return;
    std::size_t body = headerSize;
    const auto bytesOf = [](std::uint64_t type) -> std::uint64_t {
      static const int ints[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
      if (type < 10) return static_cast<std::uint64_t>(ints[type]);
      return type >= 12 ? (type - 12) / 2 : 0;
    };
    if (types[0] < 13 || types[0] % 2 == 0) return;
    const std::uint64_t keySize = bytesOf(types[0]);
    if (body + keySize > payload.size()) return;
    std::string key = payload.substr(body, keySize);
    body += keySize;
    std::int64_t kind = 0;
    if (types[1] == 9)
      kind = 1;
    else if (types[1] == 1 && body < payload.size())
      kind = static_cast<signed char>(payload[body]);
    else
      return;
    body += bytesOf(types[1]);
    const std::uint64_t type = types[2];
    if (body + bytesOf(type) > payload.size()) return;
    std::uint64_t raw = 0;
    for (std::uint64_t i = 0; type >= 1 && type <= 7 && i < bytesOf(type); ++i)
      raw = (raw << 8) | static_cast<unsigned char>(payload[body + i]);
    std::optional<StoredValue> value;
    if (kind == 1 && type >= 1 && type <= 6) {
      const int bits = static_cast<int>(bytesOf(type)) * 8;
      const std::uint64_t sign = std::uint64_t{1} << (bits - 1);
      const auto whole = bits == 64 ? static_cast<std::int64_t>(raw)
                                    : static_cast<std::int64_t>(raw ^ sign) - static_cast<std::int64_t>(sign);
      value = StoredValue(whole);
    } else if (kind == 1 && (type == 8 || type == 9)) {
      value = StoredValue(std::int64_t{type == 9 ? 1 : 0});
    } else if (kind == 2 && type == 7) {
      double real = 0;
      std::memcpy(&real, &raw, sizeof real);
      value = StoredValue(real);
    } else if (kind == 3 && type >= 13 && type % 2 == 1) {
      value = StoredValue(payload.substr(body, bytesOf(type)));
    }
    if (value) found[std::move(key)].push_back(std::move(*value));
  }

  const std::string& bytes_;
  std::size_t pageSize_ = 4096;
};

std::string readBytes(const fs::path& file) {
  std::string bytes;
  readWholeFile(file, bytes);
  return bytes;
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

  // What the tree no longer leads to may still lie on its pages. The tree's answers
  // win: they are the newest, with the journal's changes.
  std::vector<std::string> ambiguous;
  const std::string bytes = readBytes(aside);
  for (auto& [key, value] : PageScanner(bytes).rows(ambiguous)) rows.emplace(key, std::move(value));
  for (const std::string& key : ambiguous)
    if (!rows.count(key))
      Log::warningf("store {}: \"{}\" is found with two values; neither is kept", aside.string(), key);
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
  store->addNotice(rows.empty() ? "Save damaged; a new game starts" : "Save damaged; what could be read is kept");
  return store;
}

}  // namespace hd
