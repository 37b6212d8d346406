#pragma once
// The coin-skip button as the player reads it: its label shows the price the flow
// controller charges (`skipCoinPrice`), and it looks disabled while the balance is
// short of it. Pressing it still goes to the flow controller, which decides.
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Label.h"

namespace hd {

class MainMenuScript;

class SkipButtonLook : public Component {
 public:
  Ref<MainMenuScript> flow;
  Ref<Label> label;
  std::string text = "SKIP  <sprite name=Coin> ";  // the price follows
  Color disabledColor{0.62f, 0.63f, 0.66f, 1};

 protected:
  void onStart() override;
  void onUpdate() override;

 private:
  Color enabledColor_{1, 1, 1, 1};
};

}  // namespace hd
