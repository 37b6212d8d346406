/*
 * Holds typed values in a map and mirrors them to a shelf as one JSON object of strings. The
 * constructor fills the map from the shelf, load answers from the map alone, and save writes a
 * changed copy out whole before adopting it. encode and decode are two halves of one format and
 * must change together. One bad value condemns the whole document, and the flag set when it cannot
 * be copied aside makes save refuse.
 */
#include "engine/store/TextStore.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace hd {

namespace {

std::string encode(const StoredValue& value) {
  if (const auto* i = std::get_if<std::int64_t>(&value)) return fmt::format("i:{}", *i);
  // fmt writes the shortest text that reads back as the same number, "nan" and "inf" too.
  if (const auto* d = std::get_if<double>(&value)) return fmt::format("f:{}", *d);
  return "s:" + std::get<std::string>(value);
}

std::optional<StoredValue> decode(std::string_view text) {
  // Two characters are enough: "s:" is the empty string, while "i:" passes here and fails in
  // from_chars.
  if (text.size() < 2 || text[1] != ':') return std::nullopt;
  const std::string_view body = text.substr(2);
  switch (text[0]) {
    case 'i': {
      std::int64_t v = 0;
      const auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
      // The number must fill the body: "i:12x" stops at the x and is refused, as is a value beyond
      // 64 bits.
      if (ec != std::errc() || end != body.data() + body.size()) return std::nullopt;
      return StoredValue(v);
    }
    case 'f': {
      // strtod needs a terminated string, which a string_view does not promise.
      const std::string s(body);
      char* end = nullptr;
      const double v = std::strtod(s.c_str(), &end);
      // For an empty body end equals the start, so without the first test "f:" would read as 0.
      if (s.empty() || end != s.c_str() + s.size()) return std::nullopt;
      return StoredValue(v);
    }
    case 's':
      return StoredValue(std::string(body));
    default:
      return std::nullopt;
  }
}

}  // namespace

TextStore::TextStore(std::unique_ptr<TextShelf> shelf) : shelf_(std::move(shelf)) {
  const auto text = shelf_->read(kItem);
  if (!text) return;
  try {
    const auto doc = nlohmann::json::parse(*text);
    if (!doc.is_object()) throw std::runtime_error("not an object of keys");
    for (const auto& [key, value] : doc.items()) {
      const auto decoded = value.is_string() ? decode(value.get<std::string>()) : std::nullopt;
      if (!decoded) throw std::runtime_error("the value of \"" + key + "\" is not one of ours");
      values_.insert_or_assign(key, *decoded);
    }
  } catch (const std::exception& e) {
    // Keys decoded before the bad one go too, so the store never holds part of a document.
    values_.clear();
    std::string why;
    const bool kept = shelf_->write(kAsideItem, *text, why);
    Log::errorf("{}: the saved progress cannot be read ({}); {}", name(), e.what(),
                kept ? fmt::format("it is kept aside as \"{}\" and the game starts afresh", kAsideItem)
                     : fmt::format("it cannot be kept aside either ({}), so nothing is saved over it", why));
    // The unreadable text still sits under kItem, where the next save would replace it.
    sealed_ = !kept;
  }
}

std::optional<StoredValue> TextStore::load(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

bool TextStore::save(const Changes& changes, std::string& reason) {
  if (sealed_) {
    reason = "the saved progress could not be read nor kept aside";
    return false;
  }
  // Working on a copy keeps values_ at the last commit when the write fails.
  auto next = values_;
  for (const auto& [key, value] : changes) {
    // An empty optional removes the key; removing an absent one does nothing.
    if (value)
      next.insert_or_assign(key, *value);
    else if (const auto it = next.find(key); it != next.end())
      next.erase(it);
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, value] : next) doc[key] = encode(value);
  // Text that is not UTF-8 cannot go into the document as it is; such bytes are
  // replaced rather than the whole commit refused.
  if (!shelf_->write(kItem, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), reason)) return false;
  values_ = std::move(next);
  return true;
}

namespace {

class MemoryShelf final : public TextShelf {
 public:
  [[nodiscard]] std::optional<std::string> read(const std::string& item) const override {
    const auto it = items_.find(item);
    if (it == items_.end()) return std::nullopt;
    return it->second;
  }
  bool write(const std::string& item, const std::string& text, std::string&) override {
    items_[item] = text;
    return true;
  }
  [[nodiscard]] std::string name() const override { return "store in memory"; }

 private:
  std::map<std::string, std::string> items_;
};

}  // namespace

std::unique_ptr<TextShelf> makeMemoryShelf() { return std::make_unique<MemoryShelf>(); }

}  // namespace hd
