/*
 * Steps a stored setting through its list of values and shows the result on a label. The store
 * keeps the value itself, not its position, so current() searches the list each time.
 */
#include "engine/ui/StoredChoice.h"

#include <algorithm>

#include "engine/scene/World.h"
#include "engine/store/Store.h"

namespace hd {

void StoredChoice::onStart() { show(); }

int StoredChoice::current() const {
  // The empty list is handled apart because clamp needs an upper bound of at least 0.
  const int fallback = values.empty() ? 0 : std::clamp(defaultIndex, 0, static_cast<int>(values.size()) - 1);
  if (values.empty() || !world().store().has(key)) return fallback;
  const int stored = world().store().getInt(key);
  for (std::size_t i = 0; i < values.size(); ++i)
    if (values[i] == stored) return static_cast<int>(i);
  return fallback;
}

void StoredChoice::choose(int index) {
  if (values.empty() || key.empty()) return;
  const int n = static_cast<int>(values.size());
  // Wraps both ways: with n = 3, index -1 becomes 2 and index 3 becomes 0.
  world().store().setInt(key, values[static_cast<std::size_t>(((index % n) + n) % n)]);
  show();
}

void StoredChoice::Next() { choose(current() + 1); }
void StoredChoice::Previous() { choose(current() - 1); }

void StoredChoice::show() {
  if (!label || values.empty()) return;
  const auto i = static_cast<std::size_t>(current());
  label->text = caption + (i < names.size() ? names[i] : std::to_string(values[i]));
}

}  // namespace hd
