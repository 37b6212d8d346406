/*
 * Keeps one table of ad locations for the process and hands out references into it, so that equal
 * names give the same object.
 */
#include "sdk/secondnet/AdLocation.h"

#include <deque>
#include <memory>

namespace hd::sdk {

// Locations are never freed, so a reference to one stays good for the whole run.
class LocationTable {
 public:
  // The order matters: the accessors below fetch these by index 0, 1 and 2.
  LocationTable() {
    add("Level Complete");
    add("Game Over");
    add("Default");
  }
  const AdLocation& at(std::size_t i) const { return *list_[i]; }
  // A linear search by exact name; an unknown name is added, so even a misspelt one yields a new
  // location.
  const AdLocation& named(std::string_view name) {
    for (const auto& l : list_)
      if (l->name() == name) return *l;
    return add(name);
  }

 private:
  const AdLocation& add(std::string_view name) {
    // Uses new directly because the constructor is private and std::make_unique is not a friend.
    list_.push_back(std::unique_ptr<AdLocation>(new AdLocation(std::string(name))));
    return *list_.back();
  }
  std::deque<std::unique_ptr<AdLocation>> list_;
};

namespace {
LocationTable& table() {
  // Built on first use, so it is ready even for callers that run during static initialisation.
  static LocationTable t;
  return t;
}
}  // namespace

const AdLocation& AdLocation::levelComplete() { return table().at(0); }
const AdLocation& AdLocation::gameOver() { return table().at(1); }
const AdLocation& AdLocation::defaultLocation() { return table().at(2); }
const AdLocation& AdLocation::named(std::string_view name) { return table().named(name); }

}  // namespace hd::sdk
