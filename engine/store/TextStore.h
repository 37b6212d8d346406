#pragma once
// A Store kept as one text: every key of the progress in one JSON document, read once
// when the store opens and written whole at every commit. It suits a browser's local
// storage, whose items are each written all or nothing: a batch (a purchase: the coins
// and the car) lands together, and a page reloaded or closed in the middle of saving
// finds the last commit whole, never half of one.
//
// Values keep their type as a prefix of their text ("i:5", "f:0.5", "s:Hatchback").
// A document that cannot be read is kept aside under an item of its own before the
// store starts empty, so nothing the player had is written over.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/store/Store.h"

namespace hd {

// Where the text lives: named items of text, each written whole.
class TextShelf {
 public:
  virtual ~TextShelf() = default;
  [[nodiscard]] virtual std::optional<std::string> read(const std::string& item) const = 0;
  // False with `why` when the item could not be kept (a full quota, storage turned off).
  virtual bool write(const std::string& item, const std::string& text, std::string& why) = 0;
  [[nodiscard]] virtual std::string name() const = 0;
};

class TextStore final : public Store {
 public:
  // The item the progress is kept in, and the one a document that cannot be read goes to.
  static constexpr const char* kItem = "progress";
  static constexpr const char* kAsideItem = "progress.unreadable";

  explicit TextStore(std::unique_ptr<TextShelf> shelf);
  ~TextStore() override { flush(); }
  TextStore(const TextStore&) = delete;
  TextStore& operator=(const TextStore&) = delete;

 private:
  [[nodiscard]] std::optional<StoredValue> load(std::string_view key) const override;
  [[nodiscard]] bool save(const Changes& changes, std::string& reason) override;
  [[nodiscard]] std::string name() const override { return shelf_->name(); }

  std::unique_ptr<TextShelf> shelf_;
  // The document as last read or written: only this page writes it.
  std::map<std::string, StoredValue, std::less<>> values_;
  // Set when an unreadable document could not be kept aside: it is never written over.
  bool sealed_ = false;
};

// A shelf in memory only: the browser build's fallback when the page may keep nothing.
std::unique_ptr<TextShelf> makeMemoryShelf();

}  // namespace hd
