// What every store shares: reading values as the type asked for, batches, and the
// changes kept in memory while the store refuses them. The stores themselves only
// load one key and save a set of changes at once.
#include "engine/store/Store.h"

#include <fmt/format.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"

namespace hd {
namespace {

// The whole text must be digits with an optional minus: "5000" passes, while "5.0", " 12" and
// "12abc" fail because from_chars stops before the end, and a number beyond 64 bits fails through
// `ec`.
bool parseWhole(const std::string& text, std::int64_t& out) {
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && at == end && !text.empty();
}

// strtod rather than from_chars: not every standard library we build with parses
// floating point with from_chars yet. The game never changes the C locale, so the
// decimal point is always a dot.
bool parseReal(const std::string& text, double& out) {
  // strtod would skip leading blanks without a word, so they are refused here; trailing ones fail
  // the `end` check below.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
  char* end = nullptr;
  // strtod sets errno on overflow but never clears it, so a value left by an earlier call would
  // make a good number look bad.
  errno = 0;
  out = std::strtod(text.c_str(), &end);
  return errno == 0 && end == text.c_str() + text.size();
}

// The range is checked before the cast, because casting a double that doesn't fit an int is
// undefined. 5.0 gives 5; 5.5, 3e9, NaN and infinity give none.
std::optional<int> intFromDouble(double d) {
  if (!std::isfinite(d) || d != std::trunc(d)) return std::nullopt;
  if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(d);
}

// Names at most five keys, so a long backlog stays one readable log line: seven changes give five
// names " and 2 more".
std::string joinKeys(const std::map<std::string, std::optional<StoredValue>, std::less<>>& changes) {
  std::string keys;
  int shown = 0;
  for (const auto& [key, value] : changes) {
    if (shown == 5) return keys + fmt::format(" and {} more", changes.size() - 5);
    keys += fmt::format("{}\"{}\"", shown++ ? ", " : "", key);
  }
  return keys;
}

}  // namespace

std::optional<int> storedAsInt(const StoredValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) {
    if (*whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(*whole);
  }
  if (const auto* real = std::get_if<double>(&value)) return intFromDouble(*real);
  const auto& text = std::get<std::string>(value);
  // A text that is a whole number is settled here, even when it is too big for an int:
  // "3000000000" gives none without reaching parseReal. "5.0" fails parseWhole and is read as a
  // real.
  if (std::int64_t whole = 0; parseWhole(text, whole)) return storedAsInt(StoredValue(whole));
  if (double real = 0; parseReal(text, real)) return intFromDouble(real);
  return std::nullopt;
}

std::optional<float> storedAsFloat(const StoredValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) {
    // A float has 24 significant bits, so 16777217 would turn into 16777216; the comparison below
    // refuses it, while 16777216 passes.
    const auto f = static_cast<float>(*whole);
    // long double holds every 64-bit whole number, so the comparison is exact.
    if (static_cast<long double>(f) != static_cast<long double>(*whole)) return std::nullopt;
    return f;
  }
  if (const auto* real = std::get_if<double>(&value)) {
    // Only a finite value beyond the float range is refused. Others round to the nearest float,
    // and NaN and infinity pass through as they are.
    if (std::isfinite(*real) && std::abs(*real) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(*real);
  }
  if (double real = 0; parseReal(std::get<std::string>(value), real)) return storedAsFloat(StoredValue(real));
  return std::nullopt;
}

std::optional<std::string> storedAsString(const StoredValue& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return std::nullopt;
}

std::string describeStored(const StoredValue& value) {
  if (const auto* whole = std::get_if<std::int64_t>(&value)) return std::to_string(*whole);
  if (const auto* real = std::get_if<double>(&value)) return fmt::format("{}", *real);
  const auto& text = std::get<std::string>(value);
  constexpr std::size_t shown = 40;
  if (text.size() <= shown) return fmt::format("\"{}\"", text);
  return fmt::format("\"{}...\" ({} bytes)", text.substr(0, shown), text.size());
}

// Refused and batched changes win over the stored row. A pending erase is an entry holding none,
// so it must be returned as it is; asking load() would bring the old row back.
std::optional<StoredValue> Store::current(std::string_view key) const {
  if (const auto it = pending_.find(key); it != pending_.end()) return it->second;
  return load(key);
}

void Store::noteConversion(std::string_view key, const StoredValue& value, std::string_view as, bool converted) const {
  // Marked before the early return below: a key already logged as converted for one type can still
  // fail for another, and its value must then be kept aside too.
  if (!converted) unreadable_.emplace(key);
  if (!reported_.emplace(key).second) return;
  if (converted)
    Log::warningf("{}: \"{}\" holds {}, read as {}", name(), key, describeStored(value), as);
  else
    Log::errorf("{}: \"{}\" holds {}, which is not {}; the game's default is used and the value is kept", name(), key,
                describeStored(value), as);
}

int Store::getInt(std::string_view key, int fallback) const {
  const auto value = current(key);
  if (!value) return fallback;
  const auto read = storedAsInt(*value);
  // A missing key has already returned its fallback unlogged. A value that converts from another
  // type, such as 5.0, is still noted, as a warning.
  if (!std::holds_alternative<std::int64_t>(*value) || !read) noteConversion(key, *value, "a whole number", !!read);
  return read.value_or(fallback);
}

float Store::getFloat(std::string_view key, float fallback) const {
  const auto value = current(key);
  if (!value) return fallback;
  const auto read = storedAsFloat(*value);
  if (!std::holds_alternative<double>(*value)) noteConversion(key, *value, "a number", !!read);
  return read.value_or(fallback);
}

std::string Store::getString(std::string_view key, std::string_view fallback) const {
  const auto value = current(key);
  if (!value) return std::string(fallback);
  auto read = storedAsString(*value);
  if (!read) noteConversion(key, *value, "a text", false);
  return read ? std::move(*read) : std::string(fallback);
}

bool Store::has(std::string_view key) const { return current(key).has_value(); }

void Store::setInt(std::string_view key, int value) { stage(key, StoredValue(std::int64_t{value})); }
void Store::setFloat(std::string_view key, float value) { stage(key, StoredValue(double{value})); }
void Store::setString(std::string_view key, std::string_view value) { stage(key, StoredValue(std::string(value))); }
void Store::erase(std::string_view key) { stage(key, std::nullopt); }

// Every setter and erase() ends here. The new value goes into `pending_` and is flushed at once
// unless a batch is open.
void Store::stage(std::string_view key, std::optional<StoredValue> value) {
  // A value the game could not read is about to be replaced by what the game made of
  // its default; the original goes aside first, in the same commit.
  if (const auto it = unreadable_.find(key); it != unreadable_.end()) {
    unreadable_.erase(it);
    // The raised depth stops keepAside() from flushing by itself, so the copy and the new value
    // reach save() together. It must run before the assignment below, since it reads the old value
    // through current().
    ++batchDepth_;
    keepAside(key);
    --batchDepth_;
  }
  reported_.erase(std::string(key));
  // A later write to the same key replaces the waiting one, so a batch saves just the last value.
  // An erase stays as an entry holding none, which tells save() to delete the row.
  pending_.insert_or_assign(std::string(key), std::move(value));
  if (batchDepth_ == 0) flush();
}

void Store::endBatch() {
  // An end without a matching begin is ignored, so the depth can't go negative. With two nested
  // batches the first end only lowers it to 1; the second reaches 0 and flushes.
  if (batchDepth_ > 0 && --batchDepth_ == 0) flush();
}

std::string Store::keepAside(std::string_view key) {
  const auto value = current(key);
  if (!value) return {};
  for (int n = 1;; ++n) {
    std::string aside = fmt::format("{}.unreadable-{}", key, n);
    const auto there = current(aside);
    // A name taken by a different value is passed over: if "coins.unreadable-1" holds something
    // else, "coins.unreadable-2" is tried. If it holds the same value, that name is returned and
    // nothing is written.
    if (there && *there != *value) continue;
    if (!there) {
      Log::warningf("{}: the value of \"{}\" is kept as \"{}\"", name(), key, aside);
      pending_.insert_or_assign(aside, *value);
      if (batchDepth_ == 0) flush();
    }
    return aside;
  }
}

void Store::flush() {
  if (pending_.empty()) return;
  std::string reason;
  // save() takes all changes or none, so `pending_` is cleared only on success. After a failure
  // the entries stay, and the next flush sends them along with newer ones.
  if (save(pending_, reason)) {
    if (failing_)
      Log::infof("{}: saving again; {} waiting change{} saved", name(), pending_.size(),
                 pending_.size() == 1 ? "" : "s");
    failing_ = false;
    pending_.clear();
    return;
  }
  Log::errorf("{}: could not write {}: {}; kept in memory and tried again with the next change", name(),
              joinKeys(pending_), reason);
  // Only the first failure in a row adds the notice. A successful save resets `failing_`, so a
  // later spell of failures tells the player again.
  if (!failing_) addNotice(kCannotSaveNotice);
  failing_ = true;
}

std::optional<std::string> Store::takeNotice() {
  if (notices_.empty()) return std::nullopt;
  std::string next = std::move(notices_.front());
  notices_.erase(notices_.begin());
  return next;
}

}  // namespace hd
