#pragma once
// A gate that opens and closes by itself: each phase lasts a fresh random whole number
// of seconds from minNo up to maxNo - 1, and the gate's animation controller follows
// through its bool "isOpen". It starts closed, whatever the controller shows.
#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace hd {

class FatakScript : public Component {
 public:
  int minNo = 0;
  int maxNo = 0;

  Routine openColse();

  [[nodiscard]] bool open() const { return isOpen; }

 protected:
  void onStart() override;

 private:
  bool isOpen = false;
};

}  // namespace hd
