#pragma once
// A named place of the game where the second ad network shows ads. The SDK hands out
// one value per name, so locations compare by identity: the same name is always the
// same object, and the predefined ones are the ones to compare with.
#include <string>
#include <string_view>

namespace hd::sdk {

class AdLocation {
 public:
  static const AdLocation& levelComplete();    // "Level Complete"
  static const AdLocation& gameOver();         // "Game Over"
  static const AdLocation& defaultLocation();  // "Default"
  // The location of this name: a predefined one, or one made on its first use.
  static const AdLocation& named(std::string_view name);

  [[nodiscard]] const std::string& name() const { return name_; }
  bool operator==(const AdLocation& other) const { return this == &other; }

  AdLocation(const AdLocation&) = delete;
  AdLocation& operator=(const AdLocation&) = delete;

 private:
  friend class LocationTable;
  explicit AdLocation(std::string name) : name_(std::move(name)) {}
  std::string name_;
};

}  // namespace hd::sdk
