#include "game/flow/Popup.h"

#include "engine/core/Log.h"
#include "engine/scene/Entity.h"

namespace hd {

void Popup::onStart() { anim = get<AnimationController>(); }

AnimationController* Popup::controller() {
  // A popup opened before its first frame binds its controller now rather than fail.
  if (!anim) anim = get<AnimationController>();
  if (!anim) Log::errorf("popup '{}' has no animation controller", entity().path());
  return anim.get();
}

void Popup::OpenPopup() {
  if (auto* a = controller()) a->play("PopupFader");
}

void Popup::ClosePopup() {
  if (auto* a = controller()) a->play("PopupFaderOut");
}

}  // namespace hd
