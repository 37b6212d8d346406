#pragma once
// Shows and hides an animated panel by playing its "PopupFader" and "PopupFaderOut"
// states. The panel's active flag is not touched: the states do the showing.
#include "engine/anim/AnimationController.h"
#include "engine/scene/Component.h"

namespace hd {

class Popup : public Component {
 public:
  void OpenPopup();
  void ClosePopup();

 protected:
  void onStart() override;

 private:
  AnimationController* controller();
  Ref<AnimationController> anim;
};

}  // namespace hd
