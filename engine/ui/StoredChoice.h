#pragma once
// A player's setting kept in the progress store: a button steps through a list of
// whole-number values and a label shows the name of the one chosen. Scene data names
// the key, the values, their names and the label; nothing else is needed to add one.
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

namespace hd {

class StoredChoice : public Component {
 public:
  std::string key;
  std::vector<int> values;
  std::vector<std::string> names;  // shown for each value, in the same order
  int defaultIndex = 0;            // the choice while the store holds none, or a value not listed
  std::string caption;             // shown before the name: "VOLUME " + "100%"
  Ref<Label> label;

  void onStart() override;
  // The next value, after the last the first; the previous, before the first the last.
  void Next();
  void Previous();

  // The position of the stored value in `values` (the default when it is not one).
  [[nodiscard]] int current() const;

 private:
  void choose(int index);
  void show();
};

}  // namespace hd
